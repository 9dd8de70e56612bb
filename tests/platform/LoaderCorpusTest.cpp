#include <gtest/gtest.h>

#include "fuzz/LoaderTargets.h"
#include "support/CorpusReplay.h"

namespace {

using Loader = fixtures::CorpusReplay::Loader;

struct Corpus {
    const char* folder;
    Loader loader;
};

const Corpus CORPORA[] = {
    {"image", loaders::image}, {"sound", loaders::sound}, {"font", loaders::font},
    {"store", loaders::store}, {"xml", loaders::xml},     {"json", loaders::json},
};

class LoaderCorpus : public ::testing::TestWithParam<Corpus> {};

TEST_P(LoaderCorpus, EveryFileEndsInTimeAndWithinTheMemoryBudget) {
    fixtures::CorpusReplay::run(GetParam().folder, GetParam().loader);
}

INSTANTIATE_TEST_SUITE_P(Loaders, LoaderCorpus, ::testing::ValuesIn(CORPORA),
                         [](const auto& info) { return std::string(info.param.folder); });

}  // namespace
