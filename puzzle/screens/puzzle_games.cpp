/*
 * Holds the texts, file names and switches that tell the two puzzle games apart, and the channel
 * class names they share. Each set is built on the first call and lives until the program ends, so
 * callers may keep references and the text pointers inside.
 */
#include "puzzle/screens/puzzle_screens.h"

namespace puzzle {

const PuzzleProgram& beadfallGame()
{
    // The values are matched to the fields by position. Swapping two texts would still compile, so
    // keep the order of PuzzleProgram.
    static const PuzzleProgram game{
        "beadfall",
        "VelkorBeadfall",
        "Velkor Beadfall를 종료하시겠습니까?",
        "Beadfall방용 메모리가 모자랍니다.",
        200,
        "Image\\beadfallLobyboard.img",
        "Image\\beadfallLobyWideboard.img",
        "Image\\beadfallLobyBoard.img",
        "Image\\beadfallLobyboard.img 데이터파일이 없거나 손상 돼었습니다.",
        "Image\\beadfallLobyWideboard.img 데이터파일이 없거나 손상 돼었습니다.",
        true,
        false,
    };
    return game;
}

const PuzzleProgram& hexaGame()
{
    static const PuzzleProgram game{
        "hexa",
        "Verivare",
        "Velkor vu를 종료하시겠습니까?",
        "vu방용 메모리가 모자랍니다.",
        230,
        "Image\\hexaLobyboard.img",
        "Image\\hexaLobyWideboard.img",
        "Image\\hexaLobyBoard.img",
        "Image\\hexaLobyboard.img 데이터파일이 없거나 손상 돼었습니다.",
        "Image\\hexaLobyWideboard.img 데이터파일이 없거나 손상 돼었습니다.",
        false,
        true,
    };
    return game;
}

const fw2d::ChannelClassNames& pzChannelClassNames()
{
    // The position is the class id, from 0 for the first name to 7 for the last.
    static const fw2d::ChannelClassNames names =
        fw2d::makeChannelClassNames({"평민방", "중수방", "고수방", "영웅방", "초인방", "지존방", "겜신방", "자유방"});
    return names;
}

} // namespace puzzle
