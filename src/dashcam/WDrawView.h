#pragma once

#include <QPainterPath>
#include <QWidget>

#include <optional>
#include <vector>

// Strokes the G-sensor series (blue X, red Y, green Z) and the current-second marker
// (purple). Paths live in the graph's 200 × 100 box, origin at the bottom left, scaled to
// the widget; a path that was never set is not drawn.
class WDrawView : public QWidget {
    Q_OBJECT
public:
    explicit WDrawView(QWidget* parent = nullptr);

    void setGSensorXPathWithArr(const std::vector<float>& values);
    void setGSensorYPathWithArr(const std::vector<float>& values);
    void setGSensorZPathWithArr(const std::vector<float>& values);
    void setGSensorLineWithTotalTime(int totalSeconds, int currentSecond);
    void refreshGraph();

    const std::optional<QPainterPath>& gSensorXPath() const { return mGSensorXPath; }
    const std::optional<QPainterPath>& gSensorYPath() const { return mGSensorYPath; }
    const std::optional<QPainterPath>& gSensorZPath() const { return mGSensorZPath; }
    const std::optional<QPainterPath>& gSensorLinePath() const { return mGSensorLinePath; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QPainterPath> mGSensorXPath;
    std::optional<QPainterPath> mGSensorYPath;
    std::optional<QPainterPath> mGSensorZPath;
    std::optional<QPainterPath> mGSensorLinePath;
};
