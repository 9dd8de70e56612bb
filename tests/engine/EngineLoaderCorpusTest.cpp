#include <gtest/gtest.h>

#include "fuzz/EngineLoaderTargets.h"
#include "support/CorpusReplay.h"

namespace {

struct Corpus {
    const char* folder;
    fixtures::CorpusReplay::Loader loader;
};

const Corpus CORPORA[] = {{"tilemap", loaders::tilemap}, {"glyphs", loaders::glyphs}, {"replay", loaders::replay}};

class EngineLoaderCorpus : public ::testing::TestWithParam<Corpus> {};

TEST_P(EngineLoaderCorpus, EveryFileEndsInTimeAndWithinTheMemoryBudget) {
    fixtures::CorpusReplay::run(GetParam().folder, GetParam().loader);
}

INSTANTIATE_TEST_SUITE_P(Readers, EngineLoaderCorpus, ::testing::ValuesIn(CORPORA),
                         [](const auto& info) { return std::string(info.param.folder); });

}  // namespace
