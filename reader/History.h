// Where the reader has been: the herbs read and the lists looked at, with Back and Forward over
// them, and the herbs read most recently.
#pragma once

#include "HerbSearch.h"

#include <QJsonObject>
#include <QList>

namespace qorvanel::reader {

// A place is a herb's page, or a list (a search, a chapter or section, facets).
struct Place
{
    qint64 herb = 0; // 编号; 0 for a list
    ListQuery list;

    [[nodiscard]] bool isHerb() const { return herb != 0; }
    bool operator==(const Place &) const = default;

    [[nodiscard]] QJsonObject toJson() const;
    // Nothing when the object is not a place.
    static std::optional<Place> fromJson(const QJsonObject &object);
};

class History
{
public:
    static constexpr int Limit = 200; // places kept; the oldest go first
    static constexpr int RecentLimit = 20;

    // A new place drops the places ahead of the current one; the current place again changes nothing.
    void visit(const Place &place);
    // A list refined as the user types replaces the list it came from rather than adding one per key.
    void replaceCurrent(const Place &place);
    [[nodiscard]] bool canGoBack() const { return m_current > 0; }
    [[nodiscard]] bool canGoForward() const { return m_current + 1 < m_places.size(); }
    // The place gone to; the current one when there is none that way.
    const Place *back();
    const Place *forward();
    [[nodiscard]] const Place *current() const;

    [[nodiscard]] const QList<Place> &places() const { return m_places; }
    [[nodiscard]] int currentIndex() const { return m_current; }
    [[nodiscard]] const QList<qint64> &recentHerbs() const { return m_recent; } // latest first

    [[nodiscard]] QJsonObject toJson() const;
    // Whatever of the object is sound; an empty history for anything else.
    static History fromJson(const QJsonObject &object);

private:
    void noteRecent(const Place &place);

    QList<Place> m_places;
    int m_current = -1;
    QList<qint64> m_recent;
};

} // namespace qorvanel::reader
