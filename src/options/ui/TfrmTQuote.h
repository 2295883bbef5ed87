#pragma once
// The option chain window ("期权链"): the filters exchange -> product ->
// option kind -> series, the T board of the series, the side panel with the
// underlying's summary and the selected option's quote, and the menu with
// "询价" and "外观自定义". The logic lives in ChainBoard and OptionIndex;
// the window reaches the rest of the program only through its Ports.
//
// GUI thread only. Only the rows on screen are subscribed, once scrolling
// or resizing has rested for 150 ms; the series stays subscribed.
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "data/StoreRecords.h"
#include "options/ChainBoard.h"
#include "options/ChainStyle.h"
#include "options/OptionIndex.h"
#include "quotes/QuoteFill.h"

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class QTableWidget;

namespace pravex::options::ui {

class ChainHeaderView;
class ChainTableModel;
class TfrmTStyleConfig;

class TfrmTQuote : public QWidget {
    Q_OBJECT
public:
    struct Ports {
        std::function<std::optional<data::TQuoteRecord>(const QString& code)> quote;
        std::function<void(const QString& codes)> subscribeVisible;  // replaces the chain's set
        std::function<void(const QString& code)> keepSubscribed;     // the series
        std::function<QString()> boardCode;                          // the board in front's current code
        std::function<void(const QString& code)> clicked;           // to the depth frame
        std::function<void(const ChainDoubleClick&)> doubleClicked;  // to the order panel
        std::function<std::optional<quotes::LinkLine>(const QString& code)> link;
        std::function<double(const QString& code)> tick;
        std::function<bool()> usePriceLink;
        std::function<void(const QString& code)> askQuote;  // "询价"
        std::function<std::int64_t()> nowMs;                // monotonic
        std::function<bool()> stayOnTop;  // the main window's "总在最前": the look dialog follows it
        QString userDir;
    };

    explicit TfrmTQuote(Ports ports, QWidget* parent = nullptr);
    ~TfrmTQuote() override;

    // The contract table's options (the end of the contract query): the
    // filters are filled again from the exchange down.
    void SetOptions(OptionIndex index);
    const OptionIndex& Options() const { return index_; }
    // A quote of `code` reached the store.
    void OnQuote(const QString& code);
    void setFlash(bool on, int durationMs);

    void cbb1Change();
    void cbb2Change();
    void cbbSerialOptionsChange();
    void cbbCodeSeriesChange(bool userChoice);
    void btnFastFlatClick();
    void mniAskQuoteClick();
    void mniStyleConfigClick();
    // Called with the look dialog instead of running it (tests); its result() then decides.
    std::function<void(TfrmTStyleConfig&)> OnStyleDialog;
    void AdvGridTOptionClickCell(int row, int column);
    void AdvGridTOptionDblClickCell(int row, int column);
    // Selects the row and side of a code; false when it is not in the chain.
    bool LocateChainCode(const QString& code);
    // Sends the subscription of the rows on screen now (the timer does it otherwise).
    void SubscribeVisibleRows();
    void LoadChainStyle();

    ChainBoard& board() { return board_; }
    QTableView* grid() const { return grid_; }
    ChainTableModel* model() const { return model_; }
    QComboBox* seriesBox() const { return cbbCodeSeries_; }
    const ChainStyle& style() const { return style_; }
    QString lastSubscription() const { return sent_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void buildWidgets();
    void ShowOptionDetail();
    void ShowUnderlyingDetail();
    void scheduleSubscription();
    QString product() const;
    OptionKind kind() const;

    Ports ports_;
    OptionIndex index_;
    ChainBoard board_;
    ChainStyle style_;
    QString sent_;
    OptionKind builtKind_ = OptionKind::Regular;
    bool forceRebuild_ = false;
    bool flashOn_ = false;
    int flashMs_ = 500;
    QTimer subscribeTimer_;
    QTimer flashTimer_;

    QComboBox* cbb1_ = nullptr;
    QComboBox* cbb2_ = nullptr;
    QComboBox* cbbSerialOptions_ = nullptr;
    QComboBox* cbbCodeSeries_ = nullptr;
    QPushButton* btnFastFlat_ = nullptr;
    QTableView* grid_ = nullptr;
    ChainTableModel* model_ = nullptr;
    ChainHeaderView* header_ = nullptr;
    QLabel* lblSubjectMatter_ = nullptr;
    QLabel* lblCode_ = nullptr;
    QTableWidget* underlyingGrid_ = nullptr;
    QTableWidget* optionGrid_ = nullptr;
    QMenu* pmTStyle_ = nullptr;
};

}  // namespace pravex::options::ui
