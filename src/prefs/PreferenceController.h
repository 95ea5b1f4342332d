#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

class CodecBindingModel;
class DetailsTreeModel;
class PreferenceEditor;
class QAbstractButton;
class QActionGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;

// The preferences window: a toolbar of five panes whose controls show and edit their keys
// through the editor. The window holds no logic of its own beyond which control shows what.
class PreferenceController : public QWidget {
    Q_OBJECT
public:
    static const QStringList kPaneIdentifiers;

    // `checkNow` runs an update check the user asked for; `canCheckNow` says whether one can.
    PreferenceController(PreferenceEditor& editor, std::function<void()> checkNow, std::function<bool()> canCheckNow,
                         QWidget* parent = nullptr);
    ~PreferenceController() override;

    void selectPaneWithIdentifier(const QString& identifier);
    QString selectedPane() const;
    void updateLastUpdateCheckTimeTextField();
    // Every control shows its key's value again (after a change made elsewhere).
    void refresh();

    // The control bound to a key, for tests.
    QWidget* control(const QString& key) const { return mControls.value(key); }
    QPushButton* checkNowButton() const { return mCheckNow; }
    CodecBindingModel& codecBinding() const { return *mCodecBinding; }
    DetailsTreeModel& details() const { return *mDetails; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* makeGeneralPane();
    QWidget* makeVideoPane();
    QWidget* makeAudioPane();
    QWidget* makeSubtitlePane();
    QWidget* makeAdvancedPane();
    QWidget* makeCodecBindingTab();
    QWidget* makeDetailsTab();

    QWidget* check(const QString& key, const QString& title);
    QWidget* choice(const QString& key, const QList<QPair<QString, QVariant>>& entries);
    QWidget* number(const QString& key, double minimum, double maximum, int decimals);
    QWidget* slider(const QString& key, double minimum, double maximum, double step);
    QWidget* color(const QString& key);
    QWidget* encodingChoice();
    QWidget* bindList(const QString& key, QComboBox* list);
    QWidget* fontButton();
    // After a control changed its key: the dependent controls' states and values.
    void changed(const QString& key, const QVariant& value);
    void updateFontButton();

    PreferenceEditor& mEditor;
    std::function<void()> mRunUpdateCheck;
    std::function<bool()> mCanRunUpdateCheck;
    QActionGroup* mPaneActions = nullptr;
    QStackedWidget* mPanes = nullptr;
    QHash<QString, QWidget*> mControls;
    QHash<QString, std::function<void()>> mRefreshers;
    QPushButton* mFontButton = nullptr;
    QPushButton* mCheckNow = nullptr;
    QLabel* mLastCheck = nullptr;
    QTabWidget* mAdvancedTabs = nullptr;
    CodecBindingModel* mCodecBinding = nullptr;
    DetailsTreeModel* mDetails = nullptr;
};
