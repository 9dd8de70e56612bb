#pragma once
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace native {

// A map keyed by object identity; it holds its keys. Iteration follows the order of first insertion.
template <class K, class V>
class ObjectHash {
public:
    using Key = std::shared_ptr<K>;

    void set(const Key& key, V value) {
        auto it = _index.find(key.get());
        if (it != _index.end()) {
            _entries[it->second].second = std::move(value);
            return;
        }
        _index.emplace(key.get(), _entries.size());
        _entries.emplace_back(key, std::move(value));
    }
    bool exists(const Key& key) const { return _index.count(key.get()) != 0; }
    // The value for the key; a default value when absent.
    V get(const Key& key) const {
        auto it = _index.find(key.get());
        return it == _index.end() ? V() : _entries[it->second].second;
    }
    bool remove(const Key& key) {
        auto it = _index.find(key.get());
        if (it == _index.end()) return false;
        std::size_t at = it->second;
        _index.erase(it);
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(at));
        for (auto& [k, i] : _index)
            if (i > at) --i;
        return true;
    }
    std::vector<Key> keys() const {
        std::vector<Key> out;
        for (const auto& e : _entries) out.push_back(e.first);
        return out;
    }
    // A snapshot of the values, so the map may change while the caller walks it.
    std::vector<V> values() const {
        std::vector<V> out;
        for (const auto& e : _entries) out.push_back(e.second);
        return out;
    }
    std::size_t size() const { return _entries.size(); }
    void clear() {
        _entries.clear();
        _index.clear();
    }

private:
    std::vector<std::pair<Key, V>> _entries;
    std::unordered_map<const K*, std::size_t> _index;
};

}  // namespace native
