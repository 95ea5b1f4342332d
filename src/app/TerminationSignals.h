#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into a signal on the GUI thread, so that the program ends as its
// Quit item would: the movie closed and what is kept at quit saved. A second signal while
// that runs ends the process at once. One instance per process: a signal handler has no
// object to reach but a file descriptor.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void terminationRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier* mNotifier = nullptr;
};
