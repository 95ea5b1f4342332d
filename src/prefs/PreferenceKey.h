#pragma once

#include <QString>
#include <QVariant>

#include <limits>
#include <vector>

// What the program knows about one user-defaults key: its value type, its factory value and
// the range a stored value must lie in to be taken as it stands.
struct PreferenceKey {
    enum class Type { Bool, Integer, Float, Text, Date, Data, Color, Dictionary };

    QString name;
    Type type = Type::Text;
    // Invalid when nothing is registered for the key.
    QVariant factoryValue;
    double minimum = -std::numeric_limits<double>::infinity();
    double maximum = std::numeric_limits<double>::infinity();
    // Values outside the range read as the factory value instead of the nearer bound.
    bool outOfRangeReadsFactory = false;
    // Computed when the factory value needs the running application (the system font).
    QVariant (*makeFactoryValue)() = nullptr;

    QVariant registeredValue() const { return makeFactoryValue ? makeFactoryValue() : factoryValue; }

    // Every key of the program, in table order.
    static const std::vector<PreferenceKey>& all();
    // The key of that name, or nullptr for a key the program does not know.
    static const PreferenceKey* find(const QString& name);
};
