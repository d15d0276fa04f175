/*
 * Builds the two Korean messages for a held install lock, converting them to CP949 on each call.
 */
#include "platform/registry/install_lock_texts.h"

#include "platform/encoding/cp949.h"

namespace plat {

std::string upgradeRunningText()
{
    return cp949("게임 업그레이드가 진행 중입니다.\n업그레이드가 끝난 후에 다시 실행하여 주십시요.");
}

std::string gameStartingText()
{
    return cp949("Orvanta가 게임을 시작하는 중입니다.\n게임이 시작된 후에 다시 실행하여 주십시요.");
}

} // namespace plat
