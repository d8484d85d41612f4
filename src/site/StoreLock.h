// A store that locks its home page opens to the cookie "indexlockcode" holding the password, sent on every
// request to the store's host. The cookie store keeps it, so the store stays open in later runs.
#pragma once

#include "net/CookieStore.h"

#include <QByteArray>
#include <QString>

struct StoreAddress;

// As long as the lock form's own "记住7天" keeps it.
constexpr int STORE_LOCK_COOKIE_DAYS = 7;

// The cookie that opens the store: for its host only, for as long as the lock form's "记住7天" keeps it.
Cookie StoreLockCookie(const StoreAddress& store, const QString& password);
// Keeps the cookie in the cookie store (and its file): for a password the store has accepted.
void SetStoreLockCookie(const StoreAddress& store, const QString& password);
// A password the store refused is not kept.
void DropStoreLockCookie(const StoreAddress& store);
// The password as a cookie value: UTF-8, with every byte a cookie value cannot hold (and "%")
// percent-encoded, as browsers' cookie libraries write it; so no password can break the cookie or the cookie
// file's line.
QByteArray StoreLockCookieValue(const QString& password);
