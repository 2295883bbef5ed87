#pragma once
// Finds the Chinese texts the code uses: string literals (adjacent literals
// joined, escapes resolved) in C++ sources that contain a CJK character.
// Used by the check that the English pack covers every text of the program.
#include <QString>
#include <QStringList>
#include <vector>

namespace pravex::i18n {

class LanguagePack;

struct SourceText {
    QString text;
    QString file;  // relative to the scanned root
    int line = 0;
};

// True when the text holds a Chinese character or full-width punctuation.
bool hasChineseText(QStringView text);

// Chinese literals of one C++ source (UTF-8), in source order.
std::vector<SourceText> scanChineseLiterals(const QString& code, const QString& fileName = QString());

// Chinese literals of every *.cpp / *.h below `root`, files in name order.
std::vector<SourceText> scanSourceTree(const QString& root);

// True for a two-language text "Chinese#English" (shown through
// SelectCaptionByLanguage), which carries its own translation.
bool carriesEnglish(QStringView text);

// The texts the pack neither translates nor keeps nor carry their own
// English part, each once, first occurrence first.
std::vector<SourceText> missingTexts(const std::vector<SourceText>& texts, const LanguagePack& pack);

// One pack line per text ("source<TAB>"), escaped as the pack file expects.
QString packLine(const QString& source, const QString& translation = QString());

}  // namespace pravex::i18n
