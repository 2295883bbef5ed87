// libFuzzer target: arbitrary bytes as a login-server answer, read the way the
// client reads one (frame, bounded inflate, descramble, field layout), and
// also as an already descrambled answer text. Nothing may crash or read out
// of bounds; an accepted answer must name usable ports.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QString>

#include "base/Gbk.h"
#include "base/TextScrambler.h"
#include "sitewire/LoginSvrAnswer.h"
#include "sitewire/LoginSvrWire.h"

using namespace pravex;
using namespace pravex::sites;

namespace {

void check(const LoginSvrAnswer& a) {
    if (a.kind != LoginSvrAnswer::Site) return;
    if (a.site.Layout != 1 && a.site.Layout != 2) std::abort();
    for (const SiteFront* f : {&a.site.Trade, &a.site.Md})
        if (f->Port < 1 || f->Port > 65535 || f->Host.isEmpty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const bool asText = data[0] & 1;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    static const TextScrambler scrambler(ScramblerSettings::defaults().text);
    if (asText) {
        check(parseLoginSvrAnswer(fromGbk(bytes)));
        return 0;
    }
    const FrameView v = parseLoginSvrFrame(bytes);
    if (v.state != FrameState::Complete) return 0;
    if (std::size_t(v.payload.size()) > kLoginSvrMaxPayload) std::abort();
    const std::optional<QByteArray> text = inflateAnswer(v.payload);
    if (!text) return 0;
    if (std::size_t(text->size()) >= kLoginSvrTextArea) std::abort();
    check(parseLoginSvrAnswer(fromGbk(scrambler.decodeBytes(*text))));
    return 0;
}
