/*
 * Checks the pure caption helpers. Each table row feeds one name mode, account and name through
 * both BuildCaption and BuildTaskTitle. The task title always equals the bracketed part of the
 * caption, or is empty when mode 1 hides it.
 */
#include <gtest/gtest.h>

#include "app/CaptionText.h"
#include "config/NameMask.h"

namespace pravex::app {
namespace {

// Both builders take the masker as an argument, so the tests pass the same masking function the
// program uses.
const NameMasker kMask = [](const QString& t) { return pravex::EncryptionName(t); };

TEST(CaptionText, ModesTable) {
    struct Case {
        int mode;
        const char* account;
        const char* name;
        const char* caption;
        const char* title;
    } cases[] = {
        {0, "80012345", "张三丰", "宸澜期货-- V1.2.3.4--『80012345-张三丰』", "80012345-张三丰"},
        {1, "80012345", "张三丰", "宸澜期货-- V1.2.3.4", ""},
        // ten characters: third 3, characters 4..6 masked
        {2, "1234567890", "张三丰", "宸澜期货-- V1.2.3.4--『123***7890-张*丰』", "123***7890-张*丰"},
        {2, "8001", "李", "宸澜期货-- V1.2.3.4--『8*01-*』", "8*01-*"},
        {2, "", "", "宸澜期货-- V1.2.3.4--『*-*』", "*-*"},
        {7, "8001", "王五", "宸澜期货-- V1.2.3.4--『8001-王五』", "8001-王五"},  // unknown mode shows
    };
    for (const Case& c : cases) {
        const NameMode mode = NameModeFromInt(c.mode);
        const QString account = QString::fromUtf8(c.account);
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(BuildCaption(QStringLiteral("宸澜期货"), "1.2.3.4", mode, account, name, kMask).toStdString(),
                  c.caption);
        EXPECT_EQ(BuildTaskTitle(mode, account, name, kMask).toStdString(), c.title);
    }
}

// Login kind "1" picks the third argument, while "0" and an empty kind both fall back to the
// second.
TEST(CaptionText, CaptionAccountFollowsLoginKind) {
    EXPECT_EQ(CaptionAccountFor("1", "13800138000", "8001").toStdString(), "8001");
    EXPECT_EQ(CaptionAccountFor("0", "13800138000", "8001").toStdString(), "13800138000");
    EXPECT_EQ(CaptionAccountFor("", "13800138000", "8001").toStdString(), "13800138000");
}

}  // namespace
}  // namespace pravex::app
