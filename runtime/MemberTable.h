#pragma once
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rt {

// A class's members of one kind (fields, methods or statics), in registration order and found by name. Info has a
// `name`; adding one whose name is taken replaces the earlier one in its place.
template <class Info>
class MemberTable {
public:
    void add(Info info) {
        auto it = _index.find(info.name);
        if (it != _index.end()) {
            _items[it->second] = std::move(info);
            return;
        }
        _index[info.name] = _items.size();
        _items.push_back(std::move(info));
    }

    const Info* find(const std::string& name) const {
        auto it = _index.find(name);
        return it == _index.end() ? nullptr : &_items[it->second];
    }

    const std::vector<Info>& items() const { return _items; }

private:
    std::vector<Info> _items;
    std::unordered_map<std::string, std::size_t> _index;
};

}  // namespace rt
