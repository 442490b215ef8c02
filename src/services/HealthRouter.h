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
// their answers never let another site read them.
class HealthRouter {
public:
    HealthRouter(RemoteControl& control, RemoteAccessToken& token);

    HttpResponse route(const HttpRequest& request);

    // The page served at "/" to a browser that does not hold the token.
    static QByteArray lockedPage();

private:
    HttpResponse routeApi(const HttpRequest& request);
    HttpResponse routeControl(const HttpRequest& request);
    HttpResponse trigger(QByteArrayView noteText);
    HttpResponse arm(QByteArrayView noteText);
    static bool comesFromAnotherSite(const HttpRequest& request);

    RemoteControl& control_;
    RemoteAccessToken& token_;
};
