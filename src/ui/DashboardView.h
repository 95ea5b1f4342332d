#pragma once

#include <QWidget>

#include <utility>

#include <vector>

class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class WDrawView;
struct DashboardReadout;

// The dashboard below the movie: speed digits with the km/h – mi/h button, the GPS fix
// image, latitude and longitude in degrees, minutes and seconds, and the G-sensor graph
// with its current-second marker. It shows a DashboardReadout; the logic lives there.
class DashboardView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 1008;
    static constexpr int kHeight = 140;

    explicit DashboardView(QWidget* parent = nullptr);

    void showReadout(const DashboardReadout& readout);
    // The whole recording's G-sensor series; empty series draw nothing.
    void setGSensorSeries(const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& z);


    QLabel* mImv100vel = nullptr;
    QLabel* mImv10vel = nullptr;
    QLabel* mImv1vel = nullptr;
    QPushButton* mBtnVelocity = nullptr;
    QLabel* mImvGpsSignal = nullptr;
    QLineEdit* mTxfLatitude1 = nullptr;
    QLineEdit* mTxfLatitude2 = nullptr;
    QLineEdit* mTxfLatitude3 = nullptr;
    QLineEdit* mTxfLatiHemi = nullptr;
    QLineEdit* mTxfLongitude1 = nullptr;
    QLineEdit* mTxfLongitude2 = nullptr;
    QLineEdit* mTxfLongitude3 = nullptr;
    QLineEdit* mTxfLongHemi = nullptr;
    WDrawView* mViewDraw = nullptr;
    WDrawView* mViewLine = nullptr;

signals:
    // The unit button was pressed; the owner switches the unit and shows the new readout.
    void touchBtnVelocity();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildSpeed();
    void buildPosition();
    void buildGraph();
    QLineEdit* addField(int x, int y, int width);
    void addCaption(const QString& text, int x, int y, int width);
    void paintGraphLegend(QPainter& painter);
    void paintGScale(QPainter& painter);

    // The marker's (total, current second) as drawn: the graph under it repaints only when it moves.
    std::pair<int, int> mShownMarker{-1, -1};
};
