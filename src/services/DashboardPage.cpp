/*
 * Builds the remote control page by filling a fixed template with the current status. The visible
 * fields are filled on the server for the first view, then the script runs update() on the
 * embedded status and again on each answer from /api/health, every three seconds. The same wording
 * and colours therefore exist twice, in html() and in the script, and must be changed together.
 * Cards without a placeholder, such as MIDI and audio, stay blank until update() has run.
 */
#include "services/DashboardPage.h"

#include "services/JsonStringLiteral.h"

#include <QHash>

namespace {

// The page, with {{NAME}} where the server puts a value. The sharing card's element ids
// ("syphon-…") and the status fields it reads keep their first names; what it shows says "share".
constexpr const char* pageTemplateText = R"HTML(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1, viewport-fit=cover">
<title>{{APP}} — Remote</title>
<style>
body{margin:0;background:#0a0a0e;color:#e5e7eb;font-family:system-ui,-apple-system,sans-serif;user-select:none;-webkit-user-select:none}
main{max-width:480px;margin:0 auto;padding:16px 16px 100px}
header{display:flex;justify-content:space-between;align-items:flex-start}
h1{font-size:20px;margin:0}#subtitle{font-size:12px;color:#9ca3af}
#conn-indicator{display:flex;align-items:center;gap:4px}#conn-dot{width:6px;height:6px;border-radius:50%;background:#6b7280}#conn-text{font-size:10px;color:#6b7280}
.row{display:flex;gap:8px}.row>.card{flex:1}
.card{background:#16161d;border:1px solid #2a2a35;border-radius:10px;padding:10px;margin-top:8px}
.title{font-size:11px;text-transform:uppercase;color:#9ca3af}.val{font-size:15px;font-weight:600}.detail{font-size:12px;color:#9ca3af}
.dot{display:inline-block;width:8px;height:8px;border-radius:50%;margin-right:6px;background:#6b7280}
.hint{display:none;font-size:12px}.armed{animation:pulse 1s infinite}
@keyframes pulse{50%{opacity:.6}}
.song{display:flex;align-items:center;gap:8px}.song.current{border-color:#6b75fa;background:#1a1a2e}.song.armedsong{border-color:#fbbf24}
.song .info{flex:1;min-width:0}.song .name{white-space:nowrap;overflow:hidden;text-overflow:ellipsis}
.badge{font-size:10px;border-radius:4px;padding:1px 4px;margin-left:4px}
.b-playing{color:#818cf8;background:#6b75fa33}.b-armed{color:#fbbf24;background:#fbbf2433}.b-gen{color:#4ade80;background:#4ade8033}
.play{width:40px;height:40px;border-radius:50%;border:0;background:#6b75fa;color:#fff;font-size:16px;transition:all .1s}
#bar{position:fixed;left:0;right:0;bottom:0;padding:12px;background:#16161dcc;backdrop-filter:blur(12px);border-top:1px solid #2a2a35;text-align:center}
#stop-btn{width:100%;max-width:400px;height:44px;color:#ef4444;background:#2a2a35;border:2px solid #ef444466;border-radius:10px;font-size:15px}
#stop-btn:disabled{opacity:.3}#stop-btn.armed{background:#ef4444;color:#fff}
</style></head><body><main>
<header><div><h1>{{APP}}</h1><div id="subtitle">{{VERSION}} · Uptime {{UPTIME}}</div></div>
<div id="conn-indicator" title="Connection status"><span id="conn-dot"></span><span id="conn-text">Checking…</span></div></header>
<div class="row">
<div class="card" id="card-live" onclick="handleToggle('live')"><div class="title">Output</div>
<div class="val"><span class="dot" id="output-dot" style="background:{{OUTCOLOR}}"></span><span id="output-val" style="color:{{OUTCOLOR}}">{{OUTPUT}}</span></div>
<div class="detail" id="output-hint" style="color:#4b5563">Tap to toggle</div><div class="hint" id="confirm-hint-live" style="color:#4ade80">Tap again to confirm</div></div>
<div class="card"><div class="title">Now Playing</div>
<div class="val"><span class="dot" id="playing-dot" style="background:{{PLAYCOLOR}}"></span><span id="playing-val">{{PLAYING}}</span></div>
<div class="detail" id="last-trigger"></div></div></div>
<div class="card"><div class="title">Setlist</div><div class="val" id="project-val">{{PROJECT}}</div><div class="detail" id="project-detail">{{SONGS}}</div></div>
<div class="row">
<div class="card" id="card-mute" onclick="handleToggle('mute')"><div class="title">Audio Out</div>
<div class="val"><span class="dot" id="audio-out-dot"></span><span id="audio-out-val"></span></div><div class="detail" id="audio-out-detail"></div>
<div class="hint" id="confirm-hint-mute" style="color:#fbbf24">Tap again to confirm</div></div>
<div class="card"><div class="title">Audio In</div><div class="val"><span class="dot" id="audio-in-dot"></span><span id="audio-in-val"></span></div><div class="detail" id="audio-in-detail"></div></div></div>
<div class="row">
<div class="card"><div class="title">MIDI</div><div class="val"><span class="dot" id="midi-dot"></span><span id="midi-val"></span></div><div class="detail" id="midi-detail"></div></div>
<div class="card"><div class="title">OSC</div><div class="val"><span class="dot" id="osc-dot"></span><span id="osc-val"></span></div></div></div>
<div class="row"><div class="card"><div class="title">Sharing</div><div class="val"><span class="dot" id="syphon-dot"></span><span id="syphon-val"></span></div></div></div>
<h2 class="title" style="margin-top:16px">Setlist</h2><div id="song-list"></div>
</main>
<div id="bar"><button id="stop-btn" disabled onclick="handleToggle('stop')">Stop Playback</button></div>
<script>
const GREEN='#4ade80',RED='#ef4444',GREY='#6b7280',AMBER='#fbbf24';
const token=new URLSearchParams(location.search).get('token')||'';
const api=p=>fetch(p+'?token='+encodeURIComponent(token),{cache:'no-store'});
let live=false,muted=false,failures=0,armed=null,armTimer=null;
const $=id=>document.getElementById(id);
function esc(s){const d=document.createElement('div');d.textContent=s==null?'':String(s);return d.innerHTML}
function uptime(s){const m=Math.floor((s%3600)/60);return s<3600?m+'m':Math.floor(s/3600)+'h '+m+'m'}
function set(id,text,color){$(id+'-val').textContent=text;if(color)$(id+'-dot').style.background=color}
function update(d){
 $('subtitle').textContent=d.version+' · Uptime '+uptime(d.uptimeSeconds);live=d.isLive;muted=d.isMuted;
 const out=d.isLive?(d.isSyphonOnly?'SHARED':'LIVE'):'OFF',oc=d.isLive?GREEN:RED;
 set('output',out,oc);$('output-val').style.color=oc;
 set('playing',d.isPlaying?(d.currentClipName||'Unknown'):'Idle',d.isPlaying?GREEN:GREY);
 $('project-val').textContent=d.projectName||'No project loaded';
 $('project-detail').textContent=d.songCount+(d.songCount===1?' song':' songs');
 set('audio-out',d.isMuted?'Muted':'Active',d.isMuted?RED:GREEN);$('audio-out-val').style.color=d.isMuted?RED:'#e5e7eb';
 $('audio-out-detail').textContent=d.audioOutputDevice||'System Default';
 set('audio-in',d.audioReactiveActive?'Capturing':'Off',d.audioReactiveActive?GREEN:GREY);
 $('audio-in-detail').textContent=d.audioReactiveActive?(d.audioInputDevice||''):'';
 if(d.midiSourceCount>0){set('midi',d.midiSourceCount+(d.midiSourceCount===1?' source':' sources'),GREEN);$('midi-detail').textContent=d.midiSourceNames.join(', ')}
 else{set('midi','No sources',AMBER);$('midi-detail').textContent=''}
 set('osc',d.oscEnabled&&d.oscListening?'Listening':d.oscEnabled?'Enabled':'Disabled',d.oscEnabled&&d.oscListening?GREEN:d.oscEnabled?AMBER:GREY);
 set('syphon',d.syphonEnabled&&d.syphonHasClients?'Connected':d.syphonEnabled?'No clients':'Disabled',d.syphonEnabled&&d.syphonHasClients?GREEN:d.syphonEnabled?AMBER:GREY);
 if(d.lastTrigger!=null){const a=d.lastTriggerSecondsAgo||0,age=a<60?a+'s ago':a<3600?Math.floor(a/60)+'m ago':Math.floor(a/3600)+'h ago';
  $('last-trigger').innerHTML='Last: <span style="color:#9ca3af">'+esc(d.lastTrigger)+'</span> '+age}else $('last-trigger').textContent='';
 if(armed!=='stop')$('stop-btn').disabled=!d.isPlaying;
 renderSongs(d.songs||[]);
}
function renderSongs(songs){
 const list=$('song-list');
 if(!songs.length){list.innerHTML='<div style="text-align:center;color:#6b7280;padding:12px">No songs loaded</div>';return}
 list.innerHTML=songs.map(s=>'<div class="card song'+(s.isCurrent?' current':s.isArmed?' armedsong':'')+'"><div class="info"><div class="name">'+esc(s.name)+
  '</div><div class="detail">Note '+s.note+(s.isCurrent?'<span class="badge b-playing">Playing</span>':s.isArmed?'<span class="badge b-armed">Armed</span>':'')+
  (s.isGenerator?'<span class="badge b-gen">Gen</span>':'')+'</div></div><button class="play" title="Trigger note '+s.note+'" onclick="triggerSong('+s.note+',this)">&#9654;</button></div>').join('');
}
async function refresh(){const r=await api('/api/health');if(r.ok)update(await r.json())}
async function triggerSong(note,btn){
 btn.style.opacity=.5;btn.style.transform='scale(.85)';
 setTimeout(()=>{btn.style.opacity=1;btn.style.transform='scale(1)'},200);
 try{const r=await api('/api/trigger/'+note);console.log(await r.json());await refresh()}catch(e){console.log(e)}
}
function disarm(){
 if(armed==='stop'){$('stop-btn').classList.remove('armed');$('stop-btn').textContent='Stop Playback'}
 else if(armed){$('card-'+armed).classList.remove('armed');$('confirm-hint-'+armed).style.display='none'}
 armed=null;clearTimeout(armTimer);
}
function arm(id){
 disarm();armed=id;armTimer=setTimeout(disarm,3000);
 if(id==='stop'){$('stop-btn').classList.add('armed');$('stop-btn').textContent='Tap again to Stop';return}
 const hint=$('confirm-hint-'+id),card=$('card-'+id);card.classList.add('armed');hint.style.display='block';
 const [text,color]=id==='live'?(live?['Tap again: Go Offline',RED]:['Tap again: Go Live',GREEN]):(muted?['Tap again: Unmute',GREEN]:['Tap again: Mute',AMBER]);
 hint.textContent=text;hint.style.color=color;card.style.boxShadow='0 0 0 3px '+color+'66';
}
async function handleToggle(id){
 if(armed!==id){arm(id);return}
 if(id!=='stop')$('card-'+id).style.boxShadow='';
 disarm();
 if(id==='stop'){const b=$('stop-btn');b.textContent='Stopping...';b.disabled=true;
  try{await api('/api/stop');await refresh()}catch(e){}b.textContent='Stop Playback';return}
 try{const r=await api('/api/'+id);if(r.ok)await refresh()}catch(e){console.log(e)}
}
async function poll(){
 try{const r=await api('/api/health');if(!r.ok)throw new Error(r.status);update(await r.json());failures=0;
  $('conn-dot').style.background=GREEN;$('conn-text').textContent='Connected'}
 catch(e){failures++;$('conn-dot').style.background=RED;$('conn-text').textContent='Disconnected'}
}
update({{STATUS}});
poll();setInterval(poll,3000);
</script></body></html>
)HTML";

} // namespace

// Makes a text fit to stand between tags or inside a double-quoted attribute. A single quote is
// left as it is, so a template that put a value into a single-quoted attribute would need more
// than this.
QString DashboardPage::escapeHtml(const QString& text) {
    QString escaped = text;
    // The ampersand must go first, because the later replacements bring in ampersands of their
    // own. In this order "<" ends as "&lt;"; with the ampersand last it would end as "&amp;lt;"
    // and show as code on the page.
    escaped.replace(u'&', QStringLiteral("&amp;"));
    escaped.replace(u'<', QStringLiteral("&lt;"));
    escaped.replace(u'>', QStringLiteral("&gt;"));
    escaped.replace(u'"', QStringLiteral("&quot;"));
    return escaped;
}

// The page's script holds no state of its own about the show: "live" and "muted" are set only in
// update(), and a tap on a button asks the server and then fetches the status again. Output, mute
// and stop need two taps within three seconds, and arming one disarms another. Each request
// repeats the token from the page's own address. The server must thus answer /api/health,
// /api/live, /api/mute, /api/stop and /api/trigger/ with a note number.
QByteArray DashboardPage::html(const HealthPayload& payload) {
    // The template holds characters beyond ASCII, such as the dash in the title and the dot before
    // the uptime. They are read as UTF-8 here and written as UTF-8 at the end, to match the
    // charset the page declares.
    const QString pageTemplate = QString::fromUtf8(pageTemplateText);
    // The colour follows isLive alone, so sharing without a display is green too. The value is
    // used twice, for the dot and for the word beside it, and repeats the script's GREEN and RED.
    const QString outputColor =
        payload.isLive ? QStringLiteral("#4ade80") : QStringLiteral("#ef4444");
    // isLive is asked first, so isSyphonOnly matters only while the output is on: off with
    // isSyphonOnly set still reads "OFF", and on with it set reads "SHARED".
    const QString output = !payload.isLive        ? QStringLiteral("OFF")
                           : payload.isSyphonOnly ? QStringLiteral("SHARED")
                                                  : QStringLiteral("LIVE");
    // A clip name left over while nothing plays is not shown. While something plays without a
    // name, "Unknown" stands in, as it does in the script.
    const QString playing =
        !payload.isPlaying
            ? QStringLiteral("Idle")
            : escapeHtml(payload.currentClipName.value_or(QStringLiteral("Unknown")));
    // The project name is free text, so it is escaped; the fallback is the page's own wording and
    // goes in as it is.
    const QString project = payload.projectName ? escapeHtml(*payload.projectName)
                                                : QStringLiteral("No project loaded");
    // The second argument is the plural ending: 0 gives "0 songs", 1 gives "1 song" and 3 gives "3
    // songs".
    const QString songs = QStringLiteral("%1 song%2")
                              .arg(payload.songCount)
                              .arg(payload.songCount == 1 ? QString() : QStringLiteral("s"));
    // The keys are the template's placeholder names without their braces. Names and version are
    // escaped for HTML, whereas the status is not: a browser does not decode entities inside a
    // script, so "&quot;" would stay as written and break the JSON. It gets escapes that
    // JavaScript itself understands. The uptime is soon replaced by the script's own, where 3720
    // seconds read "1h 2m".
    const QHash<QString, QString> values = {
        {QStringLiteral("APP"), escapeHtml(payload.appName)},
        {QStringLiteral("VERSION"), escapeHtml(payload.version)},
        {QStringLiteral("UPTIME"), HealthPayload::uptimeText(payload.uptimeSeconds)},
        {QStringLiteral("OUTCOLOR"), outputColor},
        {QStringLiteral("OUTPUT"), output},
        {QStringLiteral("PLAYCOLOR"),
         payload.isPlaying ? QStringLiteral("#4ade80") : QStringLiteral("#6b7280")},
        {QStringLiteral("PLAYING"), playing},
        {QStringLiteral("PROJECT"), project},
        {QStringLiteral("SONGS"), songs},
        // Inside the script the status is also kept from being read as markup.
        {QStringLiteral("STATUS"),
         QString::fromUtf8(JsonStringLiteral::withMarkupEscaped(payload.toJson()))},
    };
    // One pass over the template, so that a value put in is never read as a placeholder.
    QString page;
    // Marks the end of what has been copied so far. A project named "{{STATUS}}" is shown by that
    // name, since the search goes on in the template and not in the growing page.
    qsizetype from = 0;
    // Each "{{" in the template counts as a placeholder, in the style and script parts too, so
    // nested braces there must be written apart. Each also needs its "}}" further on, which the
    // loop takes for granted.
    for (qsizetype open = pageTemplate.indexOf(u"{{"); open >= 0;
         open = pageTemplate.indexOf(u"{{", from)) {
        // The search for the end starts at the opening braces, so a "}}" in the styles, as at the
        // end of the pulse animation, is copied as ordinary text. For "{{APP}}" at 10 the end is
        // found at 15.
        const qsizetype close = pageTemplate.indexOf(u"}}", open);
        page += pageTemplate.mid(from, open - from);
        // In that example the name is the 3 characters from 12, and copying resumes at 17. A name
        // the table lacks yields an empty string, so a misspelt placeholder vanishes from the page
        // without an error.
        page += values.value(pageTemplate.mid(open + 2, close - open - 2));
        from = close + 2;
    }
    // The rest after the last placeholder holds the script's closing lines, including the call
    // that starts the polling; without it the page would keep its first status.
    page += pageTemplate.mid(from);
    return page.toUtf8();
}
