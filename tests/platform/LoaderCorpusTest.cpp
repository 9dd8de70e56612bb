/*
 * Replays a stored input corpus through each platform loader kind, with one parameterised test per
 * kind, named after the kind.
 */
#include <gtest/gtest.h>

#include "fuzz/LoaderTargets.h"
#include "support/CorpusReplay.h"

namespace {

class LoaderCorpus : public ::testing::TestWithParam<loaders::Kind> {};

TEST_P(LoaderCorpus, EveryFileEndsInTimeAndWithinTheMemoryBudget) {
    fixtures::CorpusReplay::run(GetParam().name, GetParam().load);
}

INSTANTIATE_TEST_SUITE_P(Loaders, LoaderCorpus, ::testing::ValuesIn(loaders::PLATFORM_KINDS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
