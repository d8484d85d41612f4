// The start-up client of the configuration service: the site box's names, the newest version and its address.
// The service is static pages (norvale-service-pages writes them); nothing it sends is run.
#pragma once

#include <QDeadlineTimer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>

class ServiceClient {
public:
    // At most the first three addresses are asked, in order.
    explicit ServiceClient(const QStringList& serviceAddresses);

    // A stop from another thread ends the request in flight and any further one.
    void abort() { m_abort = 1; }

    // The whole of fetch() ends within this time (the window opens with its built-in site list then); a page
    // larger than kMaxPageKb is no answer; at most kMaxCandidates answer pages are asked.
    static constexpr int kDefaultLimitMs = 5000;
    static constexpr uint32_t kMaxPageKb = 256;
    static constexpr qsizetype kMaxCandidates = 8;
    void setTimeLimit(int ms) { m_limitMs = ms; }

    // Fills the fields and the site list from the first complete answer. False when none was complete.
    bool fetch(const QString& editionName, QStringList& siteList);
    QString field(int i) const { return answerFields.value(i); }
    QString ServiceInfoText() const;

    QStringList answerFields;
    int serviceIndex = 0;   // 1-based; 0 before the first try
    int candidateIndex = 0; // 1-based; 0 before the first try

    // "Norvale_7": the product code and the edition's site.
    static QString EditionName();
    // A query joined with "&" when the address holds a "?" after its first character, else with "?".
    static QString WithQuery(const QString& address, const QString& query);
    // The address a candidate is requested at.
    static QString CandidateRequestAddress(const QString& candidate, const QString& editionName,
                                           const QString& fraction);
    // Field 0 against this program's version, ordinal, after the "#" cut.
    static bool IsNewerVersion(const QString& field0);
    static QString UpdateMessage();
    static QString StatusText();

private:
    bool fetchText(const QString& url, QString& text);
    bool tryCandidate(const QString& candidate, const QString& editionName, QStringList& siteList);

    QStringList m_addresses;
    std::atomic<uint8_t> m_abort{0};
    int m_limitMs = kDefaultLimitMs;
    QDeadlineTimer m_deadline;
};
