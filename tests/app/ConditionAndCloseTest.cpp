/*
 * Two table tests of small decision functions. IsConditionFuncId accepts exactly the eight ids
 * 338550 to 338557, and only while a non-blank server address is set. DecideClose turns the ask,
 * ready and no-hint flags into a close action.
 */
#include <gtest/gtest.h>

#include "app/CloseDecision.h"
#include "app/ConditionFuncIds.h"

namespace pravex::app {
namespace {

TEST(ConditionFuncIds, ExactIdsOnlyAndOnlyWithAServer) {
    struct Case {
        int id;
        bool listed;
    } cases[] = {
        {338550, true},  {338551, true},  {338552, true},  {338553, true},  {338554, true},
        {338555, true},  {338556, true},  {338557, true},  {338202, false}, {338558, false},
        {33855, false},  {8550, false},   {3385501, false}, {0, false},     {-338550, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsConditionFuncId("127.0.0.1:9000", c.id), c.listed) << c.id;
        // An empty or whitespace-only address turns off every id, listed ones included.
        EXPECT_FALSE(IsConditionFuncId("", c.id)) << c.id;
        EXPECT_FALSE(IsConditionFuncId("   ", c.id)) << c.id;
    }
}

TEST(CloseDecision, Table) {
    struct Case {
        bool ask;
        bool ready;
        bool noHint;
        CloseAction action;
    } cases[] = {
        {true, true, true, CloseAction::AskQuestion},
        {true, true, false, CloseAction::ShowSuggestions},
        {true, false, true, CloseAction::Allow},   // login cancelled: no question
        {true, false, false, CloseAction::Allow},  // ... and no suggestions window
        {false, true, true, CloseAction::Allow},   // program closes itself
        {false, true, false, CloseAction::Allow},
        {false, false, true, CloseAction::Allow},
        {false, false, false, CloseAction::Allow},
    };
    // Only ask and ready together hold the close back; the no-hint flag then chooses the question
    // over the suggestions window.
    for (const Case& c : cases)
        EXPECT_EQ(DecideClose(c.ask, c.ready, c.noHint), c.action) << c.ask << c.ready << c.noHint;
}

}  // namespace
}  // namespace pravex::app
