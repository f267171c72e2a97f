/*
 * Keeps a browser-like trail of places and a separate list of recently read herbs, and turns both
 * into JSON and back. m_current is -1 exactly when the trail is empty and otherwise a valid index
 * into it; visit, replaceCurrent, back, forward and fromJson all keep to this. Moving back or
 * forward changes only that index, so the recent herbs keep their order.
 */
#include "History.h"

#include <QJsonArray>

namespace qorvanel::reader {

QJsonObject Place::toJson() const
{
    // The herb key alone marks a herb's page; fromJson tests for it first.
    if (isHerb()) {
        return {{QStringLiteral("herb"), herb}};
    }
    QJsonObject object{{QStringLiteral("keyword"), list.keyword},
                       {QStringLiteral("chapter"), list.chapter},
                       {QStringLiteral("section"), list.section},
                       // A JSON number cannot carry every 64-bit value exactly.
                       {QStringLiteral("facets"), QString::number(list.facets)}};
    if (!list.studyList.isEmpty()) {
        QJsonArray herbs;
        for (const qint64 number : list.herbs) {
            herbs << number;
        }
        object.insert(QStringLiteral("studyList"), list.studyList);
        object.insert(QStringLiteral("studyListId"), list.studyListId);
        object.insert(QStringLiteral("herbs"), herbs);
    }
    return object;
}

std::optional<Place> Place::fromJson(const QJsonObject &object)
{
    Place place;
    if (object.contains(QStringLiteral("herb"))) {
        place.herb = object.value(QStringLiteral("herb")).toInteger();
        // A herb key that is not a positive number rejects the object, which is then not tried as
        // a list.
        return place.herb > 0 ? std::optional(place) : std::nullopt;
    }
    const auto text = [&](const char *key) { return object.value(QLatin1String(key)); };
    if (!text("keyword").isString() || !text("chapter").isString() || !text("section").isString() ||
        !text("facets").isString()) {
        return std::nullopt;
    }
    // Stays false when the facets text is not a whole number in range, for example empty, and the
    // place is then dropped at the end.
    bool ok = false;
    place.list.keyword = text("keyword").toString();
    place.list.chapter = text("chapter").toString();
    place.list.section = text("section").toString();
    place.list.facets = text("facets").toString().toULongLong(&ok);
    // A study list as it was when visited; a place without one is a list of the catalogue.
    if (text("studyList").isString() && !text("studyList").toString().isEmpty()) {
        place.list.studyList = text("studyList").toString();
        place.list.studyListId = text("studyListId").toInteger();
        for (const QJsonValue &number : text("herbs").toArray()) {
            if (number.toInteger() > 0) {
                place.list.herbs << number.toInteger();
            }
        }
    }
    return ok ? std::optional(place) : std::nullopt;
}

void History::visit(const Place &place)
{
    // Returning here also keeps the places ahead, so Forward still works after the same place is
    // opened again.
    if (const Place *now = current(); now != nullptr && *now == place) {
        return;
    }
    // With five places and the current one at index 2, indexes 3 and 4 go, the new place lands at
    // 3 and becomes current. In an empty history m_current + 1 is 0 and nothing is erased.
    m_places.erase(m_places.begin() + (m_current + 1), m_places.end());
    m_places << place;
    // One place is added per call, so removing one is enough to hold the limit; the index is taken
    // from the size afterwards, because the removal shifts the places down.
    if (m_places.size() > Limit) {
        m_places.removeFirst();
    }
    m_current = int(m_places.size()) - 1;
    noteRecent(place);
}

void History::replaceCurrent(const Place &place)
{
    // Only a list may be overwritten: a herb's page must stay reachable by Back, so a search begun
    // from it becomes a new place.
    if (m_current < 0 || m_places[m_current].isHerb()) {
        visit(place);
        return;
    }
    m_places[m_current] = place;
    m_places.erase(m_places.begin() + (m_current + 1), m_places.end());
}

const Place *History::back()
{
    if (canGoBack()) {
        --m_current;
    }
    return current();
}

const Place *History::forward()
{
    if (canGoForward()) {
        ++m_current;
    }
    return current();
}

// The pointer is into m_places, so it must not be kept across a visit or replaceCurrent.
const Place *History::current() const
{
    return m_current < 0 ? nullptr : &m_places[m_current];
}

void History::noteRecent(const Place &place)
{
    if (!place.isHerb()) {
        return;
    }
    // Removing first keeps each herb in the list once, and reading it again moves it to the front.
    m_recent.removeAll(place.herb);
    m_recent.prepend(place.herb);
    if (m_recent.size() > RecentLimit) {
        m_recent.removeLast();
    }
}

QJsonObject History::toJson() const
{
    QJsonArray places;
    for (const Place &place : m_places) {
        places << place.toJson();
    }
    QJsonArray recent;
    for (qint64 herb : m_recent) {
        recent << herb;
    }
    return {
        {QStringLiteral("places"), places}, {QStringLiteral("current"), m_current}, {QStringLiteral("recent"), recent}};
}

History History::fromJson(const QJsonObject &object)
{
    History history;
    for (const QJsonValue &value : object.value(QStringLiteral("places")).toArray()) {
        if (const auto place = Place::fromJson(value.toObject()); place && history.m_places.size() < Limit) {
            history.m_places << *place;
        }
    }
    const int current = object.value(QStringLiteral("current")).toInt(-1);
    // An index beyond the places kept goes to the last one (7 with three places gives 2), and a
    // missing one to the first. The empty case is split off because std::clamp needs its lower
    // bound not above its upper one.
    history.m_current = history.m_places.isEmpty() ? -1 : std::clamp(current, 0, int(history.m_places.size()) - 1);
    for (const QJsonValue &value : object.value(QStringLiteral("recent")).toArray()) {
        const qint64 herb = value.toInteger();
        if (herb > 0 && !history.m_recent.contains(herb) && history.m_recent.size() < RecentLimit) {
            history.m_recent << herb;
        }
    }
    return history;
}

} // namespace qorvanel::reader
