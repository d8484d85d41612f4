// What the user is told when a listing cannot start or found nothing: the cause in plain words.
#pragma once

#include <QString>

// Why an address cannot be listed (empty, another scheme, another site); empty when it can be.
QString AddressProblem(const QString& trimmedAddress);
// An address without a scheme ("x.yupoo.com/albums") as https; any other text as it is.
QString WithWebScheme(const QString& trimmedAddress);
// An address accepted for listing, in the form the classic pages want (https becomes http).
QString ClassicListAddress(const QString& trimmedAddress);
// Why a listing found no album, from the first page that failed ("host: cause") or, with none, the store
// or member being empty. worded: the failure as the front end words it, for the causes not named here.
QString NothingFoundText(const QString& failure, const QString& worded = {});
