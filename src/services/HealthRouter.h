#pragma once

#include "services/HttpRequest.h"
#include "services/HttpResponse.h"

class RemoteAccessToken;
class RemoteControl;

// Turns one request into its one answer. The dashboard page is served at "/" and
// "/index.html"; the status document at "/api/health"; the control routes under "/api/" play,
// arm and stop songs and switch muting and the stage output.
//
// Every "/api/" route needs the access token in the query ("?token=…"): without it the answer
// is 403. The page without the token is a short note that says where to find the address.
// Control routes also refuse a request that a browser marks as coming from another site, and
// no answer that needs the token lets another site read it.
//
// GET is the one method that acts; HEAD is answered as GET without the body where nothing is
// done (the pages, the status document, unknown paths); any other method, and HEAD of a control
// route, is answered 405. A request's method and path are logged without the query, and without
// control bytes.
class HealthRouter {
public:
    HealthRouter(RemoteControl& control, RemoteAccessToken& token);

    HttpResponse route(const HttpRequest& request);

    // The page served at "/" to a browser that does not hold the token.
    static QByteArray lockedPage();

private:
    HttpResponse routeRead(const HttpRequest& request, bool isHead);
    HttpResponse routeApi(const HttpRequest& request, bool isHead);
    HttpResponse routeControl(const HttpRequest& request);
    HttpResponse trigger(QByteArrayView noteText);
    HttpResponse arm(QByteArrayView noteText);
    static bool comesFromAnotherSite(const HttpRequest& request);

    RemoteControl& control_;
    RemoteAccessToken& token_;
};
