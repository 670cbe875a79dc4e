/*
 * Tests the warning shown when the rig cannot be reached. With false as the third argument, Setup
 * leaves the warning open; with true it returns kSetup. Working off-line must be confirmed: No
 * leaves the warning open, Yes returns kWorkOffLine. Escape and Exit both return kExit. With code
 * 0 the text has nothing between "Rig Error " and the trailing blank and two line breaks.
 */
#include <gtest/gtest.h>
#include <hamlib/rig.h>

#include "app/Application.h"
#include "base/ScriptedPrompt.h"
#include "rig/NoPortWarning.h"
#include "support/TestFolder.h"

namespace olvane {
namespace {

TEST(NoPortWarningTest, WorkingOffLineNeedsTheUsersYes) {
    test::TestFolder folder;
    ScriptedPrompt prompt;
    COlvaneApp app(folder.Arguments(), QProcessEnvironment(), "/usr/bin/olvane", prompt);
    NoPortWarning warning(app, -RIG_ETIMEOUT, false);
    EXPECT_TRUE(warning.Text().startsWith("Rig Error "));
    EXPECT_TRUE(warning.Text().endsWith(" \n\n"));
    EXPECT_EQ(warning.PressSetup(), NoPortWarning::kStayOpen);  // Setup is hidden
    prompt.Answer(IDNO);
    EXPECT_EQ(warning.PressWorkOffLine(), NoPortWarning::kStayOpen);
    ASSERT_EQ(prompt.Asked().size(), 1);
    EXPECT_TRUE(prompt.Asked()[0].text.startsWith(
        "The modality OFF-LINE allows to use the program without the RTX."));
    prompt.Answer(IDYES);
    EXPECT_EQ(warning.PressWorkOffLine(), NoPortWarning::kWorkOffLine);
    EXPECT_EQ(warning.Escape(), NoPortWarning::kExit);
    EXPECT_EQ(warning.PressExit(), NoPortWarning::kExit);
    EXPECT_EQ(NoPortWarning(app, 0, true).Text(), "Rig Error  \n\n");
    EXPECT_EQ(NoPortWarning(app, 0, true).PressSetup(), NoPortWarning::kSetup);
}

}  // namespace
}  // namespace olvane
