// The English pack must translate every Chinese text the program uses.
// On failure the list below is ready to translate and paste into
// locales/ZEZAvo1033.tsv (bin/pravex_i18n_missing prints the same).
#include <gtest/gtest.h>

#include "i18n/LanguagePack.h"
#include "i18n/SourceTextScanner.h"
#include "i18n/TransConst.h"
#include "i18n/Translation.h"
#include "support/TempHome.h"

using namespace pravex::i18n;

namespace {

// Builds the path from the source tree, so these tests read the checked-in English pack named by
// packFileName for kEnglish rather than any installed copy.
QString englishPackPath() { return pravex::test::sourceDir() + "/locales/" + packFileName(kEnglish); }

}  // namespace

TEST(MissingTexts, EnglishPackIsWellFormed) {
    QStringList problems;
    // loadFile collects parse problems in the list, so a pack that loads but has even one bad line
    // still fails here.
    const auto pack = LanguagePack::loadFile(englishPackPath(), &problems);
    ASSERT_NE(pack, nullptr) << englishPackPath().toStdString();
    EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
}

TEST(MissingTexts, EnglishPackCoversEverySourceText) {
    const auto pack = LanguagePack::loadFile(englishPackPath());
    ASSERT_NE(pack, nullptr);
    const auto texts = scanSourceTree(pravex::test::sourceDir() + "/src");
    // An empty scan would make the coverage check below pass without checking anything, so it
    // fails first.
    ASSERT_FALSE(texts.empty()) << "no Chinese text found under src/";
    const auto missing = missingTexts(texts, *pack);
    QString report;
    // Each missing text becomes a "# file:line" line for its first use, followed by packLine's
    // entry for that text, so the failure output can be pasted into the pack.
    for (const auto& m : missing) report += "# " + m.file + ":" + QString::number(m.line) + "\n" + packLine(m.text) + "\n";
    EXPECT_TRUE(missing.empty()) << missing.size() << " texts missing in " << englishPackPath().toStdString() << ":\n"
                                 << report.toStdString();
}

TEST(MissingTexts, EveryFormKeyHasAnEnglishString) {
    const auto pack = LanguagePack::loadFile(englishPackPath());
    ASSERT_NE(pack, nullptr);
    QStringList missing;
    // Each row of the form key table needs a string under its numeric id; the failure lists the id
    // and key of every gap.
    for (const FormKeyRow& row : formKeyTable())
        if (!pack->string(row.id)) missing << QString::number(row.id) + " " + QString::fromUtf8(row.key);
    EXPECT_TRUE(missing.isEmpty()) << missing.join("\n").toStdString();
}
