// How a job finds the model its parameters name where there is no catalogue: in the Models folder.
#include "modeltesting.h"
#include "transcription/speechmodellookup.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

class SpeechModelLookupTest : public modeltesting::ModelsFolderTest
{
};

TEST_F(SpeechModelLookupTest, the_models_folder_finds_plain_names_only)
{
    writeFile(modelPath(u"ggml-tiny.bin"_s), "abc");
    const ModelsFolderLookup lookup;
    EXPECT_EQ(lookup.modelFile(u"GGML-Tiny.bin"_s), modelPath(u"ggml-tiny.bin"_s));
    for (const QString &name : {u"missing.bin"_s, QString(), u"."_s, u".."_s,
                                u"../Models/ggml-tiny.bin"_s, modelPath(u"ggml-tiny.bin"_s)})
        EXPECT_EQ(lookup.modelFile(name), std::nullopt) << name.toStdString();
}

} // namespace
