#pragma once
// Menu hot keys kept per account in "menuhotkeycfg.xml" (GBK):
//   <?xml version="1.0" encoding="gbk"?>
//   <MenuShorCut version="1.0" note="请不要尝试手工修改以下内容">
//     <enum menuname="<item caption>" hotkeys="Ctrl+F1"/> ...
//   </MenuShorCut>
// The widget layer turns the tool bar's drop-down items and the action list
// into MenuHotKeyItem lists (caption + portable shortcut text) and back.
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace pravex {

struct MenuHotKeyItem {
    QString caption;
    QString shortcut;  // portable text such as "Ctrl+F1"; empty = none
};

class MenuHotKeyTable {
public:
    // Adds an entry unless the caption already has one (the first wins).
    void add(const QString& caption, const QString& hotKeys);
    // The hot keys of a caption; empty when the file has none.
    QString hotKeysFor(const QString& caption) const { return byCaption_.value(caption); }
    bool contains(const QString& caption) const { return byCaption_.contains(caption); }
    int size() const { return int(byCaption_.size()); }

private:
    QHash<QString, QString> byCaption_;
};

namespace menuhotkeys {

inline bool isSeparator(const MenuHotKeyItem& item) { return item.caption == QLatin1String("-"); }

// Writes every item that is not a separator and has a shortcut, in order.
bool save(const QList<MenuHotKeyItem>& items, const QString& path);
// Nothing when the file is missing, unreadable or its root is not "MenuShorCut".
std::optional<MenuHotKeyTable> load(const QString& path);
// Sets every non-separator item's shortcut from the table (no entry clears
// it); each action whose caption equals an item's caption gets the same.
void apply(const MenuHotKeyTable& table, QList<MenuHotKeyItem>& items, QList<MenuHotKeyItem>& actions);
// Clears the shortcut of every non-separator item and of every action.
void clear(QList<MenuHotKeyItem>& items, QList<MenuHotKeyItem>& actions);

}  // namespace menuhotkeys

}  // namespace pravex
