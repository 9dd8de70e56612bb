/*
 * Runs fixtures::CorpusReplay::run once for each loader kind in loaders::ENGINE_KINDS, passing
 * that kind's name and load function as one parameterised case.
 */
#include <gtest/gtest.h>

#include "fuzz/EngineLoaderTargets.h"
#include "support/CorpusReplay.h"

namespace {

class EngineLoaderCorpus : public ::testing::TestWithParam<loaders::Kind> {};

TEST_P(EngineLoaderCorpus, EveryFileEndsInTimeAndWithinTheMemoryBudget) {
    fixtures::CorpusReplay::run(GetParam().name, GetParam().load);
}

INSTANTIATE_TEST_SUITE_P(Readers, EngineLoaderCorpus, ::testing::ValuesIn(loaders::ENGINE_KINDS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
