#pragma once
// Requests handed over as bytes (the plug-ins' trader requests) reach the
// counter with the same session fields as the terminal's typed requests: a
// record whose typed form begins with the request head gets the head filled
// from the connection's login parameters (fund account, encoded password,
// order channel, session number, client information) when its sender left
// the account empty. A plug-in cannot know the encoded password, and each
// proxy-client connection fills in its own client's.
#include <QByteArray>

#include "vendor/KestrinTraderApi.h"

namespace pravex::session {

// True when the typed request of `functionId` begins with the request head.
bool RequestStartsWithHead(int functionId);

// The bytes to send: a copy of `data` with the head completed when the
// function's request begins with one, the record holds a whole head and its
// account is empty; otherwise an unchanged copy. The caller wipes the copy.
QByteArray CompleteRequestHead(int functionId, const void* data, int length, const CKestrinLoginParams& params);

// Sends a request given as bytes on `api` with its head completed from the
// instance's own login parameters; the copy is wiped after sending. The
// result is the instance's (-1000 while it is not logged in).
int SendWithHead(IKestrinTraderApi& api, int functionId, const void* data, int length, int requestId);

}  // namespace pravex::session
