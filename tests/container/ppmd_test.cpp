// PPMd variant G blocks against the shared reference vectors: every block
// decodes to its input and every input encodes to exactly its block.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PpmdGBlock.h"
#include "TestPaths.h"

namespace {

using ppmdg::DecodeStatus;
using ppmdg::Parameters;

std::vector<uint8_t> ReadVector(const std::string& name) {
    std::string bytes = testsupport::ReadFileBytes(testsupport::SharedTestData() / "ppmd-g" / name);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

struct ParameterSet {
    const char* name;
    int type;
    Parameters params;
};
constexpr ParameterSet kSets[] = {{"o5m25", 3, {5, 25}}, {"o13m50", 4, {13, 50}}, {"o3m10", 6, {3, 10}}};

struct Input {
    const char* stem;
    const char* file;
};
constexpr Input kInputs[] = {{"empty", "empty.bin"},     {"one", "one.bin"},       {"prose", "prose.txt"},
                             {"catalog", "catalog.xml"}, {"binary", "binary.bin"}, {"large", "large.bin"}};

class ReferenceBlock : public ::testing::TestWithParam<std::tuple<Input, ParameterSet>> {
protected:
    void SetUp() override {
        const auto& [input, set] = GetParam();
        params_ = set.params;
        type_ = set.type;
        input_ = ReadVector(input.file);
        block_ = ReadVector(std::string(input.stem) + "." + set.name + ".ppmdg");
        ASSERT_GE(block_.size(), 9u) << "reference data missing";
    }
    Parameters params_{};
    int type_ = 0;
    std::vector<uint8_t> input_, block_;
};

TEST_P(ReferenceBlock, DecodesToItsInput) {
    std::vector<uint8_t> out;
    ASSERT_EQ(ppmdg::DecodeBlock(block_.data(), block_.size(), input_.size(), params_.memoryMb, out),
              DecodeStatus::kOk);
    ASSERT_EQ(out.size(), input_.size());
    for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], input_[i]) << "first wrong byte at " << i;
}

TEST_P(ReferenceBlock, EncodesToExactlyTheReferenceBlock) {
    std::vector<uint8_t> out = ppmdg::EncodeBlock(input_.data(), input_.size(), params_);
    ASSERT_EQ(out.size(), block_.size());
    for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], block_[i]) << "first wrong byte at " << i;
}

INSTANTIATE_TEST_SUITE_P(AllVectors, ReferenceBlock,
                         ::testing::Combine(::testing::ValuesIn(kInputs), ::testing::ValuesIn(kSets)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).stem) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
