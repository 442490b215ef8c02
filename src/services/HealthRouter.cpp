/*
 * Checks a request in a fixed order (method, path, token, origin) and then reads the status or
 * acts on the show through RemoteControl. The same chain runs on either thread, and an empty
 * result travels back up it to mean that the main thread has to take over. The second pass starts
 * from the beginning, so each check is made again before anything is done. Refusals are settled in
 * the first pass and cost the main thread nothing.
 */
#include "services/HealthRouter.h"

#include "platform/Log.h"
#include "platform/LogText.h"
#include "services/JsonStringLiteral.h"
#include "services/RemoteAccessToken.h"
#include "services/RemoteControl.h"
#include "triggers/NoteText.h"

namespace {

constexpr QByteArrayView apiPrefix = "/api/";
// The closing slash is part of the prefix: "/api/trigger" without it matches no control route and
// ends as 404.
constexpr QByteArrayView triggerPrefix = "/api/trigger/";
constexpr QByteArrayView armPrefix = "/api/arm/";

HttpResponse invalidNote() {
    return HttpResponse::json(400, R"({"error":"invalid note"})");
}
HttpResponse notReady() {
    return HttpResponse::json(503, R"({"error":"not ready"})");
}
HttpResponse forbidden() {
    return HttpResponse::json(403, R"({"error":"forbidden"})");
}
QByteArray jsonBool(bool value) {
    return value ? "true" : "false";
}

} // namespace

HealthRouter::HealthRouter(RemoteControl& control, RemoteAccessToken& token)
    : control_(control), token_(token) {}

std::optional<HttpResponse> HealthRouter::routeOffMainThread(const HttpRequest& request) {
    // A client's bytes are logged without the query (it carries the token), and escaped.
    qCDebug(Log::network()).noquote()
        << QStringLiteral("[HealthServer] %1 %2")
               .arg(LogText::fromClient(request.method), LogText::fromClient(request.path));
    return route(request, Thread::server);
}

// Should RemoteControl have no document even after gathering, the client gets a 503 instead of no
// answer.
HttpResponse HealthRouter::routeOnMainThread(const HttpRequest& request) {
    // The main thread gathers what it reads, so it always answers.
    return route(request, Thread::main).value_or(notReady());
}

std::optional<HttpResponse> HealthRouter::route(const HttpRequest& request, Thread thread) {
    const bool isHead = request.method == "HEAD";
    if (request.method != "GET" && !isHead)
        return HttpResponse::methodNotAllowed("GET, HEAD");
    // A HEAD request is routed like a GET and loses its body only here, so the routes below build
    // the same response for both.
    std::optional<HttpResponse> response = routeRead(request, isHead, thread);
    if (response)
        response->sendsBody = !isHead;
    return response;
}

std::optional<HttpResponse> HealthRouter::routeRead(const HttpRequest& request, bool isHead,
                                                    Thread thread) {
    // Looked up before the path is known because both the pages and the API depend on it, though
    // with different refusals: a readable page at "/", a 403 under "/api/".
    const bool holdsToken = token_.matches(request.queryValue("token"));
    if (request.path == "/" || request.path == "/index.html") {
        if (!holdsToken)
            return HttpResponse::html(lockedPage());
        const std::optional<QByteArray> page = readStatus(&RemoteControl::dashboardPage, thread);
        return page ? std::optional(HttpResponse::html(*page)) : std::nullopt;
    }
    // Tested before the token, so a path outside "/api/" is a 404 for everyone, while an unknown
    // path under it is a 403 until the token is right.
    if (!request.path.startsWith(apiPrefix))
        return HttpResponse::notFound();
    if (!holdsToken)
        return forbidden();
    return routeApi(request, isHead, thread);
}

std::optional<HttpResponse> HealthRouter::routeApi(const HttpRequest& request, bool isHead,
                                                   Thread thread) {
    if (request.path == "/api/health") {
        const std::optional<QByteArray> status = readStatus(&RemoteControl::statusJson, thread);
        return status ? std::optional(HttpResponse::json(200, *status)) : std::nullopt;
    }
    // Everything else under /api/ may change the show: a HEAD, which must not, is refused, and
    // so is a page of another site that makes the browser ask, whatever it asks for.
    if (isHead)
        return HttpResponse::methodNotAllowed("GET");
    if (comesFromAnotherSite(request))
        return forbidden();
    // From here on the show may change, which is left to the main thread. A valid GET of
    // "/api/stop" returns empty here, then passes the same checks on the main thread and reaches
    // routeControl().
    if (thread == Thread::server)
        return std::nullopt;
    return routeControl(request);
}

// `document` picks which of the two documents is read, so both follow the same thread rule.
std::optional<QByteArray> HealthRouter::readStatus(
    std::optional<QByteArray> (RemoteControl::*document)(), Thread thread) {
    // Gathering has to come before the read, and only on the main thread. The server's thread
    // takes what is there already, and an empty result sends the request on.
    if (thread == Thread::main)
        control_.gatherStatus();
    return (control_.*document)();
}

HttpResponse HealthRouter::routeControl(const HttpRequest& request) {
    const QByteArray& path = request.path;
    // "/api/trigger/60" leaves "60", and "/api/trigger/" leaves an empty text for the parser to
    // judge. The view points into the request's path, so it must not outlive this call.
    if (path.startsWith(triggerPrefix))
        return trigger(QByteArrayView(path).sliced(triggerPrefix.size()));
    if (path.startsWith(armPrefix))
        return arm(QByteArrayView(path).sliced(armPrefix.size()));
    if (path == "/api/stop") {
        qCDebug(Log::network(), "[HealthServer] Stop requested");
        control_.stopPlayback();
        return HttpResponse::json(200, R"({"ok":true})");
    }
    if (path == "/api/mute") {
        // The reply carries the value that the toggle returned, so the client need not ask for the
        // status to learn it. No value means nothing could be switched, hence the 503.
        const std::optional<bool> isMuted = control_.toggleMute();
        if (!isMuted)
            return notReady();
        return HttpResponse::json(200, R"({"ok":true,"isMuted":)" + jsonBool(*isMuted) + '}');
    }
    if (path == "/api/live") {
        const std::optional<bool> isLive = control_.toggleLive();
        if (!isLive)
            return notReady();
        return HttpResponse::json(200, R"({"ok":true,"isLive":)" + jsonBool(*isLive) + '}');
    }
    return HttpResponse::notFound();
}

HttpResponse HealthRouter::trigger(QByteArrayView noteText) {
    const std::optional<qint64> note = NoteText::parse(noteText);
    if (!note) {
        qCDebug(Log::network()).noquote()
            << QStringLiteral("[HealthServer] Invalid note string: '%1'")
                   .arg(LogText::fromClient(noteText));
        return invalidNote();
    }
    // Nothing is reported back, so "triggered" names the note that was passed on and does not
    // confirm that a song plays.
    control_.triggerNote(*note);
    return HttpResponse::json(200, R"({"ok":true,"triggered":)" + QByteArray::number(*note) + '}');
}

HttpResponse HealthRouter::arm(QByteArrayView noteText) {
    const std::optional<qint64> note = NoteText::parse(noteText);
    // An unreadable note and a moment when arming is not possible share one 400; the 404 below is
    // for a readable note without a song.
    if (!note || !control_.canArm())
        return invalidNote();
    const std::optional<QString> name = control_.armNote(*note);
    if (!name) {
        return HttpResponse::json(404, R"({"error":"no song on note )" + QByteArray::number(*note) +
                                           R"("})");
    }
    // JsonStringLiteral::write() supplies the quotation marks around the name as well as the
    // escapes, so the template has none.
    return HttpResponse::json(200, R"({"ok":true,"armed":)" + QByteArray::number(*note) +
                                       R"(,"name":)" + JsonStringLiteral::write(*name) + '}');
}

// Judges by two headers that browsers set themselves and a page's script cannot forge. A client
// that sends neither, such as a command-line tool, passes here and is held by the token alone.
bool HealthRouter::comesFromAnotherSite(const HttpRequest& request) {
    const QByteArray fetchSite = request.header("sec-fetch-site");
    // "none" is a request the user started, such as a typed address. "same-site" is refused along
    // with "cross-site".
    if (!fetchSite.isEmpty() && fetchSite != "same-origin" && fetchSite != "none")
        return true;
    const QByteArray origin = request.header("origin");
    if (origin.isEmpty())
        return false;
    // The page's own requests name the address the browser opened, which is the Host it sends.
    return origin != "http://" + request.header("host");
}

// Served to whoever asks, so it must hold neither the token nor any status.
QByteArray HealthRouter::lockedPage() {
    return QByteArrayLiteral(
        "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        "<title>Remote</title></head>"
        "<body style=\"background:#0a0a0e;color:#e5e7eb;font-family:system-ui,sans-serif;"
        "text-align:center;padding:48px 16px\">"
        "<p>This address needs its access code.</p>"
        "<p>Scan the QR code in Corvanel&#8217;s Health Dashboard to open the remote.</p>"
        "</body></html>");
}
