/*
 * Builds the room screen's strings from player and seat records. The fixed Korean parts are
 * converted to CP949 once, on first use, and kept in static strings; each call then joins the
 * numbers to them.
 */
#include "puzzle/draw/room_texts.h"

#include "framework2d/channel/channel_data.h"
#include "framework2d/player/money_class.h"
#include "framework2d/player/player_context.h"
#include "platform/encoding/cp949.h"

#include <array>

namespace puzzle {
namespace {

std::string hundreds(uint64_t count)
{
    // Large enough for the largest count: 20 digits, two zeros, seven commas and the terminator
    // make 30 bytes.
    char digits[32];
    fw2d::formatMoneyHundreds(digits, count);
    return digits;
}

const std::string& won()
{
    static const std::string text = plat::cp949("원");
    return text;
}

} // namespace

const char* pzChannelClassName(uint32_t group)
{
    // Static, so the returned pointers stay valid after the call.
    static const std::array<std::string, 8> names = {
        plat::cp949("평민방"), plat::cp949("중수방"), plat::cp949("고수방"), plat::cp949("영웅방"),
        plat::cp949("초인방"), plat::cp949("지존방"), plat::cp949("겜신방"), plat::cp949("자유방"),
    };
    return group < names.size() ? names[group].c_str() : "";
}

std::string roomTitleText(const fw2d::PlayerRecord& p)
{
    static const std::string channel = plat::cp949("채널 ");
    static const std::string room = plat::cp949("번방");
    // Widened before 1 is added, so that a 32-bit index cannot wrap to 0.
    return std::string(pzChannelClassName(p.channelGroup)) + " " + std::to_string(uint64_t(p.channelIndex) + 1) + "-"
         + std::to_string(uint64_t(p.subChannelIndex) + 1) + channel + std::to_string(uint64_t(p.roomNumber) + 1)
         + room;
}

std::string classNameText(uint64_t money)
{
    return std::string("  ") + fw2d::levelName(fw2d::moneyClassOf(fw2d::moneyClasses(), money));
}

std::string recordText(uint32_t games, uint32_t wins)
{
    static const std::string played = plat::cp949("전(");
    // The percentage is cut, not rounded: 2 wins in 3 games give 66.
    const uint64_t percent = games == 0 ? 0 : uint64_t(wins) * 100 / games;
    return std::to_string(games) + played + std::to_string(percent) + "%)";
}

std::string moneyText(uint64_t count) { return hundreds(count) + won(); }

std::string resultMoneyText(const PuzzleSeat& seat)
{
    // The sign comes from the flags, as moneyChange supplies only the digits.
    const char sign = seat.resultWon || seat.moneyRose ? '+' : '-';
    return sign + hundreds(seat.moneyChange) + won();
}

} // namespace puzzle
