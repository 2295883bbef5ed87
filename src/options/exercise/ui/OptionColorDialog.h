#pragma once
// "期权执行履约配置": the row colours of out-of-, at- and in-the-money
// positions on the exercise page. Each panel opens a colour choice on click.
// "确定" asks for the colour look with the chosen colours, "默认值" for the
// striped look (the colours stay as they were), "取消" for nothing. The owner
// keeps the file. GUI thread.
#include <QDialog>
#include <array>
#include <functional>
#include <optional>

class QColor;
class QPushButton;

namespace pravex::options::ui {

class TfrmOptColorSet final : public QDialog {
public:
    enum class Choice { Cancel, Colours, Striped };
    // Colours as 0x00BBGGRR: out of the money, at the money, in the money.
    using Colours = std::array<unsigned, 3>;

    explicit TfrmOptColorSet(const Colours& colours, QWidget* parent = nullptr);

    std::array<QPushButton*, 3> pnlColor{};  // "虚值期权", "平值期权", "实值期权"
    QPushButton* btnOK = nullptr;            // "确定"
    QPushButton* btnDefault = nullptr;       // "默认值"
    QPushButton* btnCancel = nullptr;        // "取消"

    // Asks for a colour starting from the given one; nothing when the choice
    // is dropped. A system colour dialog unless replaced (tests).
    std::function<std::optional<QColor>(const QColor&)> PickColor;

    Choice choice() const { return choice_; }
    const Colours& colours() const { return colours_; }

private:
    void pick(int which);
    void paint(int which);
    void finish(Choice choice);

    Colours colours_;
    Choice choice_ = Choice::Cancel;
};

}  // namespace pravex::options::ui
