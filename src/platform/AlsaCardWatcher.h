#pragma once

#include <QObject>
#include <QTimer>

#include <map>
#include <vector>

class QSocketNotifier;
typedef struct _snd_ctl snd_ctl_t;

// Listens to every sound card's control events and reports, once they settle, that the sink
// behind a display port may have changed (a TV or receiver plugged in or out).
class AlsaCardWatcher final : public QObject {
    Q_OBJECT
public:
    explicit AlsaCardWatcher(QObject* parent = nullptr);
    ~AlsaCardWatcher() override;

    // Listens to the cards there are now and lets go of those that are gone.
    void rescan();
    size_t cardCount() const { return mCards.size(); }

signals:
    void sinksChanged();

private:
    struct Card {
        snd_ctl_t* control = nullptr;
        std::vector<QSocketNotifier*> notifiers;
    };

    void listen(int number);
    void readEvents(int number);
    void forget(int number);

    std::map<int, Card> mCards;
    QTimer mSettle;
};
