/*
 * Stores menu hot keys in a GBK XML file and reads them back into a table keyed by caption, then
 * copies that table's shortcuts onto the item and action lists. save builds the XML in a QString
 * with no declaration of its own, adds a declaration that names gbk, encodes the text and replaces
 * the file through QSaveFile. load decodes the whole file first, removes the declaration and fills
 * a MenuHotKeyTable in which the first entry for a caption wins. apply then copies each item's
 * shortcut to every action with the same caption.
 */
#include "data/toolkit/MenuHotKeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "base/Gbk.h"

namespace pravex {

void MenuHotKeyTable::add(const QString& caption, const QString& hotKeys) {
    // A caption that appears again later in the file is ignored, so the earliest entry stays.
    if (!byCaption_.contains(caption)) byCaption_.insert(caption, hotKeys);
}

namespace menuhotkeys {

namespace {

const QString kRoot = QStringLiteral("MenuShorCut");
const QString kEntry = QStringLiteral("enum");

}  // namespace

bool save(const QList<MenuHotKeyItem>& items, const QString& path) {
    QString xml;
    {
        QXmlStreamWriter w(&xml);
        w.setAutoFormatting(true);
        w.writeStartElement(kRoot);
        w.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
        w.writeAttribute(QStringLiteral("note"), QStringLiteral("请不要尝试手工修改以下内容"));
        for (const MenuHotKeyItem& item : items) {
            // Items that get no entry here come back with an empty shortcut from apply, because
            // hotKeysFor returns an empty string for a missing caption.
            if (isSeparator(item) || item.shortcut.isEmpty()) continue;
            w.writeEmptyElement(kEntry);
            w.writeAttribute(QStringLiteral("menuname"), item.caption);
            w.writeAttribute(QStringLiteral("hotkeys"), item.shortcut);
        }
        w.writeEndElement();
    }
    const QByteArray bytes = QByteArray("<?xml version=\"1.0\" encoding=\"gbk\"?>\n") + toGbk(xml) + '\n';
    // Creates any missing parent directories first; if that fails, nothing is written.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(bytes);
    // The old file is replaced only when commit succeeds, so a failed write leaves it whole and
    // returns false.
    return f.commit();
}

std::optional<MenuHotKeyTable> load(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    QString text = fromGbk(f.readAll());
    // The text is decoded already; drop the declaration so the reader does
    // not try to decode it a second time by its encoding name.
    if (text.startsWith(QLatin1String("<?xml"))) {
        const qsizetype end = text.indexOf(QLatin1String("?>"));
        // Removes everything up to and including "?>", which is two characters past its index.
        if (end >= 0) text.remove(0, end + 2);
    }
    QXmlStreamReader r(text);
    // The first start element must be the root; any other document gives nothing.
    if (!r.readNextStartElement() || r.name() != kRoot) return std::nullopt;
    MenuHotKeyTable table;
    while (r.readNextStartElement()) {
        if (r.name() == kEntry) {
            const auto attrs = r.attributes();
            table.add(attrs.value(QStringLiteral("menuname")).toString(),
                      attrs.value(QStringLiteral("hotkeys")).toString());
        }
        // Moves past the end of the current element, including any children, so the next call
        // finds the next sibling; unknown elements are skipped the same way.
        r.skipCurrentElement();
    }
    // A damaged tail keeps the entries read before it.
    return table;
}

void apply(const MenuHotKeyTable& table, QList<MenuHotKeyItem>& items, QList<MenuHotKeyItem>& actions) {
    for (MenuHotKeyItem& item : items) {
        if (isSeparator(item)) continue;
        // A caption with no entry gets an empty string, which clears any shortcut it had before.
        item.shortcut = table.hotKeysFor(item.caption);
        // Every action with a matching caption is updated; actions that match no item keep their
        // current shortcut.
        for (MenuHotKeyItem& action : actions)
            if (action.caption == item.caption) action.shortcut = item.shortcut;
    }
}

void clear(QList<MenuHotKeyItem>& items, QList<MenuHotKeyItem>& actions) {
    for (MenuHotKeyItem& item : items)
        if (!isSeparator(item)) item.shortcut.clear();
    // Actions are cleared even if their caption is "-".
    for (MenuHotKeyItem& action : actions) action.shortcut.clear();
}

}  // namespace menuhotkeys

}  // namespace pravex
