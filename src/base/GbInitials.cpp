#include "base/GbInitials.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace tt {
namespace {

struct InitialStart {
    std::uint16_t code;
    char initial;
};

/// GB2312 orders its 3,755 commonest characters, 0xB0A1 to 0xD7F9, by their reading, so the code at which each
/// initial begins tells the initial of all of them.
constexpr InitialStart kInitialStarts[] = {
    {0xB0A1, 'a'}, {0xB0C5, 'b'}, {0xB2C1, 'c'}, {0xB4EE, 'd'}, {0xB6EA, 'e'}, {0xB7A2, 'f'},
    {0xB8C1, 'g'}, {0xB9FE, 'h'}, {0xBBF7, 'j'}, {0xBFA6, 'k'}, {0xC0AC, 'l'}, {0xC2E8, 'm'},
    {0xC4C3, 'n'}, {0xC5B6, 'o'}, {0xC5BE, 'p'}, {0xC6DA, 'q'}, {0xC8BB, 'r'}, {0xC8F6, 's'},
    {0xCBFA, 't'}, {0xCDDA, 'w'}, {0xCEF4, 'x'}, {0xD1B9, 'y'}, {0xD4D1, 'z'},
};
constexpr std::uint16_t kLastOrderedCode = 0xD7F9;

/// Those of them that ICU reads in another way than GB2312 files them. ICU's reading is kept, so that the initials
/// stay what they were.
constexpr InitialStart kOtherReadings[] = {
    {0xB1D9, 'p'}, {0xB2B4, 'p'}, {0xB3A4, 'z'}, {0xB3D7, 's'}, {0xB8AC, 'p'}, {0xB8F2, 'h'}, {0xBCF7, 'k'},
    {0xBFA9, 'g'}, {0xBFC8, 'h'}, {0xBFFE, 'g'}, {0xC6D2, 'b'}, {0xC7D1, 'j'}, {0xC8B2, 'g'}, {0xCBC5, 'c'},
    {0xCFC3, 's'}, {0xD0F3, 'c'}, {0xD3F5, 'x'}, {0xD4F8, 'c'}, {0xD4FE, 'y'}, {0xD5B7, 'l'}, {0xD7B5, 'c'},
};

/// The other 3,008, ordered by radical, have their initials by row: the first byte picks the row, the second the
/// letter. They are those that ICU gives.
constexpr std::uint8_t kFirstRareRow = 0xD8;
constexpr std::string_view kRareInitials[] = {
    "cjwgnspgcgnegypbtyyzdxykygtzjnmjqmbsgzscyjsyyfpgkbzgydywjkgkljswkpjqhyjwrdzlsgmrypywwcckznkyyg",  // D8
    "ttnjjeykkzytcjnmcylqlypyqfqrpzslwbtgkjfyxjwzltbncxjjjjtxdttsqzycdxxhgckbphffsstybgmxlpbyllbhlx",  // D9
    "smzmyjhsojnghdzqyklgjhsgqzhxqgkezzwyscscjxyeyxadzpmdssmzjzqjyzcjjfwqjbdzbxgznzcpwhkxhqkmwfbpby",  // DA
    "dtjzzkqhylygxfptyjyyzpszlfchmqshgmxxsxjyqdcsbbqbefsjyhwwgzkpylqbgldlcctnmayddkssngycsgxlyzaypn",  // DB
    "ptsdkdylhgymylcxpycjndqjwqqxfyyfjlejpzrxccqwqqsbzkymgplbmjrqcflnymyqmsqtrbcjthztqfrxqhxmjjcjlx",  // DC
    "xgjmshzkbswyemyltxfsydsglycjqxsjnqbsctyhbftdcyjdjwyghqfrxwckqkxebptlpxjzsrmebwhjlbjslyysmdxlcl",  // DD
    "qkxlhxjrzjmfqhxhwywsbhtrxxglhqhfnmgykldyxzpylggsmtcfpajjzyljtyanjgbjplqgdzyqyaxbkysecjsznslyzh",  // DE
    "zxlzcghpxzhznytdsbcjkdlzyyffydlebbgqyzkggldndnyskjshdlyxbcghxypkdjmmzngmmclgwzszxzjfznmlzzthcs",  // DF
    "ydbdllscddnlkjykjsycjlkohqasdknhcsganhdaashtcplcpqybsdmpjlpcjoqlcdhjjysprchnwjnlhlyyqyhwzptczg",  // E0
    "wwmzffjqqqqyxaclbhkdjxdgmmydjxzllsygxgkjrywzwyclzmssjzldbydcfcxyhlxchyzjqsqqagmnyxpfrkssbjlyxy",  // E1
    "syglnscmhcwwmnzjjlxxhchsyzsttxrycyxbyhcsmxjsznpwgpxxtaybgajcxlyxdccwzocwkccsbnhcpdyznfcyytyckx",  // E2
    "kybsqkkytqqxfcwchcykelzqbsqyjqcclmthsywhmktlkjlycxwheqqhtqhqpqsqscfymmdmgbwhwlgsllystlmlxpthmj",  // E3
    "hwljzyhzjxhtxjlhxrswlwzjcbxmhzqxsdzpmgfcsglsxymjshxpjxwmyqksmyplrthbxftpmhyxlchlhlzylxgsssstcl",  // E4
    "sldclrpbhzhxyyfhbmgdmycnqqwlqhjjcywjzyejjdhpblqxtqkwhlchqxagtlxljxmsljhtzkzjecxjcjnmfbycsfywyb",  // E5
    "jzgnysdzsqyrsljpclpwxsdwejbjcbcnaytwgmpapclyqpclzxsbnmsggfnzjjbzsfzyndxhplqkzczwalsbccjxsyzgwk",  // E6
    "ypsgxfzfcdkhjgxtlqfsgdslqwzkxtmhsbgzmjzrglyjbpmlmsxlzjqqhzyjczydjwbwjklddpmjegxyhylxhlqyqhkycw",  // E7
    "cjmyyxnatjhyccxzpcqlbzwwytwbqcmlpmyrjcccxfpznzzljplxxyztzlgdldcklyrzzgqtgjhhgjljaxfgfjzslcfdqz",  // E8
    "lclgjdjzsnzlljpjqdcclcjxmyzftsxgcgsbrzxjqqctzhgyqtjqqlzxjylylbcyamcstylpdjbyregklzyzhlyszqlznw",  // E9
    "czcllwjqjjjkdgjzolbbzppglghtgzxyjhzmycnqcycyhbhgxkamtxyxnbskyzzgjzlqjdfcjxdygjqjjpmgwgjjjpkqsb",  // EA
    "gbmmcjssclpqpdxcdyykypcjddyygywrhjrtgznyqldkljszzgzqzjgdykshpzmtlcpwnjyfyzdjcnmwescyglbtzcgmss",  // EB
    "llyxysxsbsjsbbsgghfjlypmzjnlyywdqshzxtyywhmcyhywdbxbtlmsyyyfsxjcbdxxlhjhfssxzqhfzmzcztqcxzxrtt",  // EC
    "djhnnyzqqmtqdmmgyydxmjgdhcdyzbffallztdltfxmxqzdngwqdbdcdjdxbzgsqqddjcmbkzffxmkdmdsyyszcmljdsyn",  // ED
    "sprskmkmpcklgtbqtfzswtfgglyplljzhgjjgypzltcsmcnbtjbqfkthbyzgkpbbymtdssxtbnpdkleycjnyddykzddhqh",  // EE
    "sdzsctarlltkzlgecllkjlqjaqnbdkkghpjtzqksecshalqfmmgjnlyjbbtmlyzxdcjpldlpcqdhzycbzsczbzmsljflkr",  // EF
    "zjsnfrgjhxpdhyjybzgdlqcsezgxlblgyxtwmabchecmwyjyzlljjyhlgndjlslygkdzpzxjyyzlwcxszfgwyydlyhcljs",  // F0
    "cmbjhblyzlycblydpdqysxqzbytdkyxjyycnrjmpdqgklcljbctbjddbblblczqrppxjcjlzcshltoljnmdddlngkathqh",  // F1
    "jhykheznmshrphqqjchgmfprxhjgdychghlyrzqlcyqjnzsqtkqjymszswlcfqqqxyfggyptqwlmcrnfkkfsyylqbmqamm",  // F2
    "myxctpshcptxxzzsmphpshmclmldqfyqxszyjdjjzzhqpdszglstjbckbxyqzysgpsxqzqzrqtbdkyxzkhhgflbcsmdldg",  // F3
    "dzdblzyycxnncsybzbfglzzxswmsccmqnjqsbdqsjtxxmbltxzclzshzcxrqjgjylxzfjphymzqqydfqjjlzznzjsdgzyg",  // F4
    "ctxmzysctlkphtxhtlbjxjlxscdqxcbbtjfqzfsltjbtkqbxxjjljchczdbzjdczjdcprnmqcjpfczlclzxzdmxmphjsgz",  // F5
    "gszzqjylwtjpfsyaxmcjbtzkycwmytzsjjlqcqlwzmalbxyfbpnlsfhtgjwejjxxglljstgshjqlzfkcgnndszfdeqfhbs",  // F6
    "aqtgylbxmmygszldydqmjjrgbjtkgdhgkblqkbdmbylxwcxyttybkmrtjzxqjbhlmhmjjzmqasldcyxyqdlqcafywyxqhz",  // F7
};

/// Each row of GB2312 holds 94 characters, from second byte 0xA1 to 0xFE.
constexpr std::uint8_t kFirstCell = 0xA1;
constexpr std::uint8_t kLastCell = 0xFE;

/// Full-width ASCII: row 0xA3 holds '!' to '~', but for the yuan sign and the macron in place of '$' and '~', which
/// are no letters either.
constexpr std::uint8_t kFullWidthRow = 0xA3;

char Lower(char ascii)
{
    return ascii >= 'A' && ascii <= 'Z' ? static_cast<char>(ascii - 'A' + 'a') : ascii;
}

}  // namespace

std::optional<char> InitialByCode(std::string_view character)
{
    if (character.size() != 2)
        return std::nullopt;
    const auto row = static_cast<std::uint8_t>(character[0]);
    const auto cell = static_cast<std::uint8_t>(character[1]);
    if (cell < kFirstCell || cell > kLastCell)
        return std::nullopt;
    if (row == kFullWidthRow)
        return Lower(static_cast<char>('!' + cell - kFirstCell));
    if (row >= kFirstRareRow && row < kFirstRareRow + std::size(kRareInitials))
        return kRareInitials[row - kFirstRareRow][cell - kFirstCell];

    const auto code = static_cast<std::uint16_t>(row << 8 | cell);
    if (code < kInitialStarts[0].code || code > kLastOrderedCode)
        return std::nullopt;
    if (const auto* other = std::ranges::find(kOtherReadings, code, &InitialStart::code);
        other != std::end(kOtherReadings))
        return other->initial;
    return std::prev(std::ranges::upper_bound(kInitialStarts, code, {}, &InitialStart::code))->initial;
}

}  // namespace tt
