#pragma once

#include "services/HttpRequest.h"
#include "services/HttpResponse.h"

#include <optional>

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
//
// A request is first routed on the server's thread, which answers all but what needs the main
// thread: the control routes, and the status while the show has changed since it was last
// gathered. Those are routed again on the main thread.
class HealthRouter {
public:
    HealthRouter(RemoteControl& control, RemoteAccessToken& token);

    // On the server's thread: the answer, or nothing when the request needs the main thread.
    // The request is logged here.
    std::optional<HttpResponse> routeOffMainThread(const HttpRequest& request);
    // On the main thread: the answer to a request that the server's thread left to it.
    HttpResponse routeOnMainThread(const HttpRequest& request);

    // The page served at "/" to a browser that does not hold the token.
    static QByteArray lockedPage();

private:
    enum class Thread { server, main };

    std::optional<HttpResponse> route(const HttpRequest& request, Thread thread);
    std::optional<HttpResponse> routeRead(const HttpRequest& request, bool isHead, Thread thread);
    std::optional<HttpResponse> routeApi(const HttpRequest& request, bool isHead, Thread thread);
    // The status document or the dashboard page; on the main thread from the status gathered
    // anew where the show changed.
    std::optional<QByteArray> readStatus(std::optional<QByteArray> (RemoteControl::*document)(),
                                         Thread thread);
    HttpResponse routeControl(const HttpRequest& request);
    HttpResponse trigger(QByteArrayView noteText);
    HttpResponse arm(QByteArrayView noteText);
    static bool comesFromAnotherSite(const HttpRequest& request);

    RemoteControl& control_;
    RemoteAccessToken& token_;
};
