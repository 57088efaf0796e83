/*
 * Shows a glass card with a big finger count and four rows telling what tap, double tap, triple
 * tap and hold with that count do in every app. Touch updates from the engine go through
 * `followTouches`, which asks `TrackpadRules` which count to show and redraws the number; when
 * that count changes, or the config changes, `refreshRows` rewrites the rows from
 * `TrackpadRules::guideRows`. Each row holds both an action line and a "nothing yet" line and
 * shows one; `dotColor` records which, and the read-back accessors rely on it to report what is
 * drawn.
 */
#include "Velorin/Settings/Trackpad/FingerGuide.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

#include "Velorin/App/AppModel.h"
#include "Velorin/Design/Controls/NumericText.h"
#include "Velorin/Design/Controls/ThemedText.h"
#include "Velorin/Design/Paint/Fonts.h"
#include "Velorin/Design/Theme.h"

namespace velorin {

namespace {
// Gap between the number and its word; `sizeHint` and `paintEvent` both use it, so the painted
// word lands in the width reserved for it.
constexpr double countSpacing = 8;
}

// The number of fingers in large rounded digits (rolling as it changes) and
// its word, on one baseline.
class FingerGuide::Count final : public QWidget {
public:
    explicit Count(QWidget* parent) : QWidget(parent) {
        // Fixed vertically: the height is the number's.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        number_ = new NumericText(Fonts::rounded(44, QFont::Bold), Theme::ink, this);
        number_->setObjectName("fingerGuide.count");
    }

    // The number rolls to its new value and turns honey while fingers are down; the number is then
    // resized to its hint and the layout told to re-read `sizeHint`, since the width depends on
    // both the number and the word.
    void set(const QString& number, const QString& word, bool lit) {
        number_->rollTo(number, Theme::snappy);
        number_->setColor(lit ? Theme::honey : Theme::ink);
        if (word != word_) {
            word_ = word;
            update();
        }
        number_->resize(number_->sizeHint());
        updateGeometry();
        update();
    }
    QString number() const { return number_->text(); }
    QString word() const { return word_; }
    // Lit is read back from the number's colour, the same colour `set` chose.
    bool lit() const { return number_->color() == Theme::honey; }

    QSize sizeHint() const override {
        const double w =
            number_->sizeHint().width() + countSpacing + QFontMetricsF(wordFont()).horizontalAdvance(word_);
        // The width is rounded up with one more point of slack so the word's fractional advance is
        // never clipped.
        return QSize(int(std::ceil(w)) + 1, number_->sizeHint().height());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(wordFont());
        painter.setPen(Theme::inkMuted.resolve(colorEnvironmentFor(this)));
        // The word is drawn right of the number plus the gap, on the number's own baseline, so the
        // two share a baseline even though their fonts differ.
        painter.drawText(QPointF(number_->width() + countSpacing, number_->baseline()), word_);
    }

private:
    static QFont wordFont() { return Fonts::system(14, QFont::DemiBold); }
    NumericText* number_ = nullptr;
    QString word_;
};

// The 7-point dot before a row's action.
class FingerGuide::Dot final : public QWidget {
public:
    explicit Dot(QWidget* parent) : QWidget(parent) { setFixedSize(7, 7); }
    // The colour is stored unresolved and resolved against this widget's colour environment at
    // each paint.
    void setColor(ThemeColor color) {
        color_ = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color_.resolve(colorEnvironmentFor(this)));
        painter.drawEllipse(QRectF(rect()));
    }

private:
    ThemeColor color_ = Theme::honey;
};

FingerGuide::FingerGuide(AppModel& model, QWidget* parent)
    : GlassCard(16, 20, ThemeColor::clear(), parent), model_(model) {
    setObjectName("fingerGuide");
    setFixedWidth(int(width));
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    count_ = new Count(content);
    column->addWidget(count_);

    // Every row builds its label, its action line (dot and text) and its "nothing yet" text once;
    // `refreshRows` only toggles and rewrites them.
    for (Row& row : rows_) {
        auto* box = new QVBoxLayout;
        box->setSpacing(2);
        row.label = new ThemedText("", Fonts::system(11, QFont::DemiBold), Theme::inkMuted, content);
        box->addWidget(row.label);
        row.entry = new QWidget(content);
        auto* line = new QHBoxLayout(row.entry);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        row.dot = new Dot(row.entry);
        line->addWidget(row.dot, 0, Qt::AlignVCenter);
        row.action = new ThemedText("", Fonts::system(12.5, QFont::Medium), Theme::ink, row.entry);
        line->addWidget(row.action, 1);
        box->addWidget(row.entry);
        row.nothing =
            new ThemedText(TrackpadRules::nothingYetText, Fonts::system(12.5), Theme::inkMuted.opacity(0.7), content);
        box->addWidget(row.nothing);
        column->addLayout(box);
    }

    auto* note = new ThemedText("In every app. App packs can change these while their app is in front.",
                                Fonts::system(10.5), Theme::inkMuted, content);
    note->setWrapping(true);
    column->addWidget(note);
    addContent(content);

    const Engine& engine = model_.engine();
    // The count follows the live touches and the rows follow the config; both run once here for
    // the current state.
    observations_.add(engine.liveTouches(),
                      [this](const std::vector<Touch>& touches) { followTouches(touches.size()); });
    observations_.add(engine.config(), [this](const AppConfig&) { refreshRows(); });
    followTouches(engine.liveTouches().get().size());
    refreshRows();
}

FingerGuide::~FingerGuide() { observations_.clear(); }

void FingerGuide::followTouches(std::size_t touches) {
    // The touch count is capped at 1000 before the cast so a huge size cannot overflow `int`. E.g.
    // with 4 shown, 0 touches keeps 4 and turns the number unlit; 7 touches shows 5, the most.
    const int count = int(std::min<std::size_t>(touches, 1000));
    const int next = TrackpadRules::shownFingers(shown_, count);
    lit_ = count > 0;
    const bool changed = next != shown_;
    shown_ = next;
    count_->set(QString::number(shown_), QString::fromStdString(TrackpadRules::fingerWord(shown_)), lit_);
    // Rows are rewritten only when the shown count changes, so fingers moving without a change of
    // count redraw just the number.
    if (changed) refreshRows();
}

void FingerGuide::refreshRows() {
    const auto rows = TrackpadRules::guideRows(model_.engine().config().get(), shown_);
    // `guideRows` returns four rows, matching the four in `rows_`, in the same gesture order.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Row& row = rows_[i];
        row.label->setText(QString::fromStdString(rows[i].label));
        const bool has = rows[i].entry.has_value();
        row.entry->setVisible(has);
        row.nothing->setVisible(!has);
        // Set before the widgets, absent when there is no action; `rowText` and `rowDot` read it
        // to know which line is showing.
        row.dotColor = has ? std::optional<ThemeColor>(rows[i].entry->dot) : std::nullopt;
        if (has) {
            row.action->setText(QString::fromStdString(rows[i].entry->action));
            row.dot->setColor(rows[i].entry->dot);
        }
    }
}

QString FingerGuide::countText() const { return count_->number(); }
QString FingerGuide::wordText() const { return count_->word(); }
QString FingerGuide::rowLabel(std::size_t row) const { return rows_[row].label->text(); }
QString FingerGuide::rowText(std::size_t row) const {
    return rows_[row].dotColor ? rows_[row].action->text() : rows_[row].nothing->text();
}
std::optional<ThemeColor> FingerGuide::rowDot(std::size_t row) const { return rows_[row].dotColor; }

}  // namespace velorin
