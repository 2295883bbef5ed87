// Prints the Chinese texts used in the source tree that a language pack
// neither translates nor keeps, one pack line each ("text<TAB>"), with the
// place of first use as a comment line. Exit code 1 when any is missing.
//
//   pravex_i18n_missing [source-root [pack-file]]
// Defaults: the source tree of this build and its English pack.
#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include "base/BuildInfo.h"
#include "i18n/LanguagePack.h"
#include "i18n/SourceTextScanner.h"
#include "i18n/Translation.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString root = args.value(1, QString::fromUtf8(pravex::build::kSourceDir));
    const QString packFile =
        args.value(2, root + QStringLiteral("/locales/") + pravex::i18n::packFileName(pravex::i18n::kEnglish));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList problems;
    const auto pack = pravex::i18n::LanguagePack::loadFile(packFile, &problems);
    if (!pack) {
        err << "cannot read " << packFile << "\n";
        return 2;
    }
    for (const QString& p : problems) err << packFile << ": " << p << "\n";

    const auto texts = pravex::i18n::scanSourceTree(root + QStringLiteral("/src"));
    const auto missing = pravex::i18n::missingTexts(texts, *pack);
    for (const auto& m : missing) {
        out << "# " << m.file << ":" << m.line << "\n";
        out << pravex::i18n::packLine(m.text) << "\n";
    }
    err << texts.size() << " Chinese texts scanned, " << missing.size() << " missing in " << packFile << "\n";
    return missing.empty() ? 0 : 1;
}
