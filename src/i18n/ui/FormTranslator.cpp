/*
 * Translates the captions of a built form in place. TranslateForm translates the window title,
 * then collects every named, non-internal descendant object and hands each to a FormWalk. The walk
 * builds the key "<prefix>.<form>.<component>" and passes that key with the current text to
 * Translator::translateControl, so a missing row leaves the text as it is. Picture labels instead
 * load a pack picture through LoadTransImage. SetEnglishFont and SetEnglishFontAll change only the
 * font family of labels and combo boxes, and each function leaves a form untouched while
 * translation is inactive.
 */
#include "i18n/ui/FormTranslator.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QWidget>
#include <exception>

namespace pravex::i18n {

namespace {

// Holds a reference to the translator, so a walk must not outlive it; one walk serves one form,
// whose prefix and name are fixed at construction.
class FormWalk {
public:
    FormWalk(const Translator& t, QString prefix, QString formName)
        : t_(t), prefix_(std::move(prefix)), formName_(std::move(formName)) {}

    // The key is the base plus the property, e.g. "Main.frmLogin.btnOk" with ".Caption" gives
    // "Main.frmLogin.btnOk.Caption".
    QString text(const QString& base, const char* property, const QString& current) const {
        return t_.translateControl(base + QLatin1String(property), current);
    }
    // Builds an indexed key: head ".items[", i 2 and tail "]" give "<base>.items[2]".
    QString indexed(const QString& base, const char* head, int i, const char* tail, const QString& current) const {
        return t_.translateControl(base + QLatin1String(head) + QString::number(i) + QLatin1String(tail), current);
    }

    void component(QObject* obj) {
        const QString name = obj->objectName();
        // Unnamed objects have no key, and "qt_" names belong to Qt's own internal children.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) return;
        const QString base = prefix_ + u'.' + formName_ + u'.' + name;

        if (auto* w = qobject_cast<QWidget*>(obj); w && !w->toolTip().isEmpty())
            w->setToolTip(text(base, ".Hint", w->toolTip()));

        // Both edit kinds are written back with setPlainText, which replaces the document with
        // plain text.
        if (auto* memo = qobject_cast<QPlainTextEdit*>(obj)) memoLines(base, memo->toPlainText(), [memo](const QString& s) { memo->setPlainText(s); });
        if (auto* memo = qobject_cast<QTextEdit*>(obj)) memoLines(base, memo->toPlainText(), [memo](const QString& s) { memo->setPlainText(s); });

        if (auto* label = qobject_cast<QLabel*>(obj)) {
            if (!label->pixmap().isNull()) {
                // The picture name uses underscores and an upper-cased prefix: prefix "main", form
                // "frmLogin" and label "imgLogo" give "MAIN_frmLogin_imgLogo".
                LoadTransImage(prefix_.toUpper() + u'_' + formName_ + u'_' + name, QStringLiteral("JPEG"), label, t_);
            } else if (!label->text().isEmpty()) {
                // A label that names an edit box: its ".EditLabel.Caption" row
                // first, then a ".Caption" row, which wins.
                const QString asEditLabel = t_.GetTransByKey(base + QLatin1String(".EditLabel.Caption"), label->text());
                // The edit-label result becomes the fallback of this lookup. A ".Caption" row
                // overrides it; without one, the message translation of that result is used.
                label->setText(text(base, ".Caption", asEditLabel));
            }
        }
        if (auto* button = qobject_cast<QAbstractButton*>(obj); button && !button->text().isEmpty())
            button->setText(text(base, ".Caption", button->text()));
        if (auto* group = qobject_cast<QGroupBox*>(obj)) {
            if (!group->title().isEmpty()) group->setTitle(text(base, ".Caption", group->title()));
            int i = 0;
            // Radio indexes count only the group's direct children, in the group's child order.
            for (QRadioButton* radio : group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
                radio->setText(indexed(base, ".items[", i++, "]", radio->text()));
        }
        if (auto* menu = qobject_cast<QMenu*>(obj); menu && !menu->title().isEmpty())
            menu->setTitle(text(base, ".Caption", menu->title()));
        if (auto* action = qobject_cast<QAction*>(obj); action && !action->isSeparator() && !action->text().isEmpty())
            action->setText(text(base, ".Caption", action->text()));
        if (auto* bar = qobject_cast<QToolBar*>(obj)) {
            const auto actions = bar->actions();
            // The index counts every action, separators included, so button numbers match the
            // bar's positions.
            for (int i = 0; i < actions.size(); ++i)
                if (!actions[i]->isSeparator() && !actions[i]->text().isEmpty())
                    actions[i]->setText(indexed(base, ".buttons[", i, "].Caption", actions[i]->text()));
        }
        if (auto* tabs = qobject_cast<QTabWidget*>(obj)) {
            for (int i = 0; i < tabs->count(); ++i) {
                const QString page = tabs->widget(i)->objectName();
                if (page.isEmpty()) continue;
                // Tab keys use the page widget's name rather than the tab widget's, so a page is
                // keyed as if it were a component of the form.
                tabs->setTabText(i, text(prefix_ + u'.' + formName_ + u'.' + page, ".Caption", tabs->tabText(i)));
            }
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(obj); view && view->model()) {
            QAbstractItemModel* model = view->model();
            for (int i = 0; i < model->columnCount(); ++i) {
                const QString header = model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
                const QString translated = indexed(base, ".Columns[", i, "].Header", header);
                // A header is written back only when its text changed.
                if (translated != header) model->setHeaderData(i, Qt::Horizontal, translated, Qt::DisplayRole);
            }
        }
        if (auto* combo = qobject_cast<QComboBox*>(obj)) {
            // Rewriting the edit text and item texts may move the current index; the index read
            // here is restored afterwards.
            const int selected = combo->currentIndex();
            if (combo->isEditable() && combo->lineEdit())
                combo->setEditText(text(base, ".Text", combo->currentText()));
            for (int i = 0; i < combo->count(); ++i)
                combo->setItemText(i, indexed(base, ".items[", i, "]", combo->itemText(i)));
            if (combo->currentIndex() != selected) combo->setCurrentIndex(selected);
        }
    }

private:
    template <typename Set>
    void memoLines(const QString& base, const QString& content, Set set) {
        // An empty memo has no lines to translate.
        if (content.isEmpty()) return;
        QStringList lines = content.split(u'\n');
        bool changed = false;
        for (int i = 0; i < lines.size(); ++i) {
            const QString t = indexed(base, ".lines.strings[", i, "]", lines[i]);
            // Tracks whether any line differs, so an untouched memo is not rewritten.
            changed = changed || t != lines[i];
            lines[i] = t;
        }
        if (changed) set(lines.join(u'\n'));
    }

    const Translator& t_;
    QString prefix_;
    QString formName_;
};

}  // namespace

bool TranslateForm(QWidget* form, const QString& prefix, const Translator& translator) {
    // Returns true without touching the form when there is no form or when translation is
    // inactive.
    if (!form || !translator.active()) return true;
    try {
        const QString formName = form->objectName();
        if (!form->windowTitle().isEmpty())
            form->setWindowTitle(translator.translateControl(prefix + u'.' + formName + QStringLiteral(".Caption"),
                                                             form->windowTitle()));
        FormWalk walk(translator, prefix, formName);
        // Translating one control may delete internal children of another
        // (views, editors); take named objects only and skip any that vanished.
        QList<QPointer<QObject>> components;
        // findChildren is recursive, so components nested in panels or pages are included; the
        // list is complete before any text changes.
        for (QObject* obj : form->findChildren<QObject*>())
            if (!obj->objectName().isEmpty() && !obj->objectName().startsWith(QLatin1String("qt_"))) components << obj;
        for (const QPointer<QObject>& obj : components)
            if (obj) walk.component(obj);
    } catch (const std::exception&) {
        // The rest of the form stays as designed.
    }
    // Callers get true even when an exception cut the walk short.
    return true;
}

bool LoadTransImage(const QString& resourceName, const QString& kind, QLabel* image, const Translator& translator) {
    // Only the kind "JPEG" (any case) is handled; any other kind, or a null label, returns false.
    if (!image || kind.compare(QLatin1String("JPEG"), Qt::CaseInsensitive) != 0) return false;
    const QString path = translator.LoadTransImagePath(resourceName);
    if (path.isEmpty()) return false;
    QImage picture;
    // A picture that fails to load leaves the label's current pixmap as it is.
    if (!picture.load(path, "JPEG")) return false;
    image->setPixmap(QPixmap::fromImage(picture));
    return true;
}

void SetEnglishFont(QWidget* control, const Translator& translator) {
    // Applies whenever translation is active; only the family changes, and the size and weight
    // come from the control's current font.
    if (!control || !translator.active()) return;
    QFont f = control->font();
    f.setFamily(QStringLiteral("MS Sans Serif"));
    control->setFont(f);
}

void SetEnglishFontAll(QWidget* form, const Translator& translator) {
    if (!form || !translator.active()) return;
    // The search is recursive, so nested labels and combo boxes are included.
    for (QLabel* l : form->findChildren<QLabel*>()) SetEnglishFont(l, translator);
    for (QComboBox* c : form->findChildren<QComboBox*>()) SetEnglishFont(c, translator);
}

}  // namespace pravex::i18n
