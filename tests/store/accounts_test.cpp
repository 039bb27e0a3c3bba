// SPDX-License-Identifier: GPL-3.0-or-later
// The account list: slots, positions, growth, removal, moves and the position index.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/basMainService.h"
#include "crypto/basMD5.h"
#include "crypto/clsAES.h"
#include "platform/utf.h"
#include "store/AccountFields.h"
#include "store/Dates.h"
#include "store/clsAccounts.h"
#include "support/text.h"

namespace quillona {
namespace {

using testing::HasShape;
using testing::U;

void AddSimple(clsAccounts& store, std::int16_t position, const std::string& title) {
    store.Add(position, U(title), U("host-" + title), u"user", u"", 1024, 768, 1, u"", 0,
              u"2008/6/1/9:5", false, kTypeRemoteDesktop, 0);
}

// The titles in position order, as the main list shows them.
std::vector<std::string> Order(const clsAccounts& store) {
    std::vector<std::string> titles;
    for (std::int16_t p = 1; p <= store.TotalAccounts(); ++p) {
        titles.push_back(platform::Utf16ToUtf8(store.GetTitleByPosition(p)));
    }
    return titles;
}

clsAccounts FourAccounts() {
    clsAccounts store(u"");
    for (const char* t : {"A", "B", "C", "D"}) {
        AddSimple(store, static_cast<std::int16_t>(store.TotalAccounts() + 1), t);
    }
    return store;
}

// A new store holds five slots, each preset with the defaults below rather than zeros, and every
// position getter answers a position that no account holds with empty text or those same defaults
// (1024 by 768, screen mode 1, zero, false). The extreme values of std::int16_t are tried as well.
TEST(AccountsTest, NewStoreAndDefaultsOfUnheldPositions) {
    clsAccounts store(u"");
    EXPECT_EQ(store.TotalAccounts(), 0);
    ASSERT_EQ(store.Slots().size(), 5u);
    for (const AccountRecord& slot : store.Slots()) {
        EXPECT_EQ(slot.Index, 0);
        EXPECT_EQ(slot.DesktopWidth, 1024);
        EXPECT_EQ(slot.DesktopHeight, 768);
        EXPECT_EQ(slot.ScreenMode, 1);
        EXPECT_TRUE(slot.Address.empty());
        EXPECT_TRUE(HasShape(platform::Utf16ToUtf8(slot.LastDate), "dddd/#/# #:dd:dd"))
            << platform::Utf16ToUtf8(slot.LastDate);
    }
    // Positions no account holds, in an empty store and in one with two accounts.
    clsAccounts two(u"");
    AddSimple(two, 1, "A");
    AddSimple(two, 2, "B");
    for (const clsAccounts* s : {&store, &two}) {
        for (const std::int16_t p : {-1, 0, 3, 32767, -32768}) {
            if (s == &store || p != 1) {
                EXPECT_EQ(s->GetTitleByPosition(p), u"");
                EXPECT_EQ(s->GetAddressByPosition(p), u"");
                EXPECT_EQ(s->GetUsernameByPosition(p), u"");
                EXPECT_EQ(s->GetLastLoginDateByPosition(p), u"");
                EXPECT_EQ(s->GetPasswordByPosition(p), u"");
                EXPECT_EQ(s->GetDomainByPosition(p), u"");
                EXPECT_EQ(s->GetWidthByPosition(p), 1024);
                EXPECT_EQ(s->GetHeightByPosition(p), 768);
                EXPECT_EQ(s->GetScreenByPosition(p), 1);
                EXPECT_EQ(s->GetAuthenticationByPosition(p), 0);
                EXPECT_EQ(s->GetTypesByPosition(p), 0);
                EXPECT_EQ(s->GetIconsByPosition(p), 0);
                EXPECT_FALSE(s->GetCheckedByPosition(p));
            }
        }
    }
}

// Add takes the authentication value before the date, while AccountRecord keeps it after Checked,
// so in the expected record the 2 that follows true is the authentication.
TEST(AccountsTest, EveryFieldStoredAndUpdatedButThePosition) {
    clsAccounts store(u"");
    store.Add(1, u"标题", u"10.0.0.1", u"admin", u"HEX", 800, 600, 2, u"CORP", 2, u"date", true,
              kTypeQQ, 1);
    const AccountRecord& r = store.Slots()[0];
    EXPECT_EQ(r, (AccountRecord{1, u"标题", u"10.0.0.1", u"admin", u"HEX", 800, 600, 2, u"CORP",
                                u"date", true, 2, kTypeQQ, 1}));
    // The update rewrites every field, yet the expected Index stays 1: UpdateByPosition never
    // moves an account.
    store.UpdateByPosition(1, u"t", u"a", u"u", u"p", 1, 2, 1, u"d", 1, u"later", false, kTypeQQ,
                           0);
    EXPECT_EQ(store.Slots()[0],
              (AccountRecord{1, u"t", u"a", u"u", u"p", 1, 2, 1, u"d", u"later", false, 1, 2, 0}));
    store.UpdateChecked(1, true);
    store.UpdateLastLoginDate(1, u"2008/6/1/9:5");
    EXPECT_TRUE(store.GetCheckedByPosition(1));
    EXPECT_EQ(store.GetLastLoginDateByPosition(1), u"2008/6/1/9:5");

    // An empty address would make a free slot that still holds a position: refused.
    const AccountRecord before = store.Slots()[0];
    // Each of the three calls is refused and leaves no trace: an update to an empty address, an
    // add with an empty address, and an update of position 7, which no account holds.
    store.UpdateByPosition(1, u"x", u"", u"", u"", 1, 1, 1, u"", 0, u"", false, 0, 0);
    store.Add(2, u"x", u"", u"", u"", 1, 1, 1, u"", 0, u"", false, 0, 0);
    store.UpdateByPosition(7, u"x", u"y", u"", u"", 1, 1, 1, u"", 0, u"", false, 0, 0);
    EXPECT_EQ(store.Slots()[0], before);
    EXPECT_EQ(store.TotalAccounts(), 1);
}

// Growth adds five slots at a time, and only when every slot is held: the sixth account turns five
// slots into ten.
TEST(AccountsTest, GrowsByFiveWithZeroSlots) {
    clsAccounts store(u"");
    for (int i = 1; i <= 5; ++i) {
        AddSimple(store, static_cast<std::int16_t>(i), std::to_string(i));
    }
    EXPECT_EQ(store.Slots().size(), 5u);
    AddSimple(store, 6, "6");
    ASSERT_EQ(store.Slots().size(), 10u);
    EXPECT_EQ(store.TotalAccounts(), 6);
    EXPECT_EQ(store.Slots()[5].Title, u"6");
    for (std::size_t s = 6; s < 10; ++s) {
        // The slots added by growth are all zeros, width and height included, unlike the five a
        // new store begins with.
        EXPECT_EQ(store.Slots()[s],
                  AccountRecord({0, u"", u"", u"", u"", 0, 0, 0, u"", u"", false, 0, 0, 0}));
    }
    EXPECT_EQ(store.GetTitleByPosition(6), u"6");
}

// Removing position 2 frees slot 1 and moves C and D down to positions 2 and 3. The freed slot
// gets back the defaults of a new store, the date among them.
TEST(AccountsTest, RemoveClosesTheGapAndTheSlotIsReused) {
    clsAccounts store = FourAccounts();
    store.Remove(2);
    EXPECT_EQ(Order(store), (std::vector<std::string>{"A", "C", "D"}));
    EXPECT_EQ(store.TotalAccounts(), 3);
    const AccountRecord& freed = store.Slots()[1];
    EXPECT_EQ(freed.Index, 0);
    EXPECT_EQ(freed.Title, u"");
    EXPECT_EQ(freed.DesktopWidth, 1024);
    EXPECT_FALSE(freed.LastDate.empty());
    // A new account takes the first free slot, here slot 1, even though its position is 4.
    AddSimple(store, 4, "E");
    EXPECT_EQ(store.Slots()[1].Title, u"E");
    EXPECT_EQ(Order(store), (std::vector<std::string>{"A", "C", "D", "E"}));

    // Positions no account holds remove nothing and renumber nothing.
    for (const std::int16_t p : {0, -3, 5, 9}) {
        store.Remove(p);
        EXPECT_EQ(Order(store), (std::vector<std::string>{"A", "C", "D", "E"})) << p;
    }
}

// UpPositon(p) swaps positions p and p-1, and DownPosition(p) swaps p and p+1. A move off either
// end, or from a position no account holds, does nothing.
TEST(AccountsTest, Moves) {
    struct Move {
        bool up;
        std::int16_t position;
    };
    struct Case {
        std::vector<Move> moves;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {{{true, 1}}, {"A", "B", "C", "D"}},
        {{{false, 4}}, {"A", "B", "C", "D"}},
        {{{true, 5}, {false, 0}, {true, 0}, {false, -1}}, {"A", "B", "C", "D"}},
        {{{true, 3}}, {"A", "C", "B", "D"}},
        {{{true, 3}, {false, 2}}, {"A", "B", "C", "D"}},
        {{{false, 1}}, {"B", "A", "C", "D"}},
        {{{true, 4}, {true, 3}, {true, 2}}, {"D", "A", "B", "C"}},
    };
    for (const Case& c : cases) {
        clsAccounts store = FourAccounts();
        for (const Move& m : c.moves) {
            // A trace of the last case: moving 4 up gives A B D C, moving 3 up gives A D B C, and
            // moving 2 up gives D A B C.
            m.up ? store.UpPositon(m.position) : store.DownPosition(m.position);
        }
        EXPECT_EQ(Order(store), c.order);
        // The slots keep their places; only the positions move.
        EXPECT_EQ(store.Slots()[0].Title, u"A");
        EXPECT_EQ(store.Slots()[3].Title, u"D");
    }
}

// Only spaces at the two ends are trimmed, so "\tx " reads as "\tx". The slot itself keeps the
// title exactly as it was stored.
TEST(AccountsTest, TitlesTrimmedOnReadingOnly) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"  abc  ", u"abc"}, {u"a b", u"a b"},     {u"   ", u""},
        {u"\tx ", u"\tx"},    {u" 中文 ", u"中文"},
    };
    for (const auto& [stored, shown] : cases) {
        clsAccounts store(u"");
        store.Add(1, stored, u"h", u"", u"", 1024, 768, 1, u"", 0, u"", false, 0, 0);
        EXPECT_EQ(store.GetTitleByPosition(1), shown);
        EXPECT_EQ(store.Slots()[0].Title, stored);
    }
}

// The stored password is deciphered with kAccountPasswordKey, and the NUL padding of the cipher
// block is kept. The seven characters of "S3cret!" come back as 32, followed by 25 NULs, while the
// 32-character digest comes back unchanged. An empty stored password reads as empty.
TEST(AccountsTest, PasswordDecipheredWithItsPaddingLeftIn) {
    clsAES aes;
    const std::u16string digest = basMD5::MD5Digest(u"qqpass", 32);
    clsAccounts store(u"");
    store.Add(1, u"rdp", u"h", u"", aes.EncryptString(u"S3cret!", kAccountPasswordKey), 1024, 768,
              1, u"", 0, u"", false, kTypeRemoteDesktop, 0);
    store.Add(2, u"qq", u"1", u"", aes.EncryptString(digest, kAccountPasswordKey), 1024, 768, 1,
              u"", 0, u"", false, kTypeQQ, 0);
    store.Add(3, u"none", u"h", u"", u"", 1024, 768, 1, u"", 0, u"", false, 0, 0);
    EXPECT_EQ(store.GetPasswordByPosition(1), u"S3cret!" + std::u16string(25, u'\0'));
    EXPECT_EQ(store.GetPasswordByPosition(2), digest);
    EXPECT_EQ(store.GetPasswordByPosition(3), u"");
}

// A comma, CR or LF in any of the four fields gives kAccountFieldsMessage. Spaces, non-ASCII text,
// ';', '?', '=', backslashes and an empty username all pass.
TEST(AccountsTest, AccountFieldsThatTheFileCannotCarry) {
    const std::u16string bad[] = {u"a,b", u"a\rb", u"a\nb", u","};
    for (const auto& text : bad) {
        EXPECT_EQ(CheckAccountFields(text, u"a", u"u", u"d"), kAccountFieldsMessage);
        EXPECT_EQ(CheckAccountFields(u"t", text, u"u", u"d"), kAccountFieldsMessage);
        EXPECT_EQ(CheckAccountFields(u"t", u"a", text, u"d"), kAccountFieldsMessage);
        EXPECT_EQ(CheckAccountFields(u"t", u"a", u"u", text), kAccountFieldsMessage);
    }
    EXPECT_EQ(CheckAccountFields(u" 标题 ", u"http://x/?a=1;b", u"", u"DOM\\x"), std::nullopt);
}

TEST(AccountsTest, DateTexts) {
    // std::tm counts years from 1900 and months from 0, so 108 and 5 mean June 2008.
    std::tm t{};
    t.tm_year = 108;
    t.tm_mon = 5;
    t.tm_mday = 1;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 7;
    // StampOf pads nothing and leaves out the seconds (9:5), while DateTimeText pads minutes and
    // seconds to two digits (9:05:07).
    EXPECT_EQ(basMainService::StampOf(t), u"2008/6/1/9:5");
    EXPECT_EQ(dates::DateTimeText(t), u"2008/6/1 9:05:07");
    t.tm_mon = 11;
    t.tm_mday = 12;
    t.tm_hour = 16;
    t.tm_min = 45;
    EXPECT_EQ(basMainService::StampOf(t), u"2008/12/12/16:45");
}

// A plain model of the list that scans its slots, as the operations are defined; the store's
// index must give the same answers through any sequence of operations.
struct ScanModel {
    std::vector<AccountRecord> slots = std::vector<AccountRecord>(5);
    int total = 0;

    // A slot holds a position only while its address is non-empty. Where two slots share a
    // position, the lowest slot is returned, and the store's index must answer with that same
    // slot.
    AccountRecord* Find(int p) {
        for (auto& s : slots) {
            if (!s.Address.empty() && s.Index == p) {
                return &s;
            }
        }
        return nullptr;
    }
    // The record goes into the first free slot, whatever its position. When no slot is free, five
    // are added and the add is tried again.
    void Add(const AccountRecord& r) {
        for (auto& s : slots) {
            if (s.Address.empty()) {
                s = r;
                ++total;
                return;
            }
        }
        slots.resize(slots.size() + 5);
        Add(r);
    }
    // A position that no account holds changes nothing. Otherwise its slot is cleared and every
    // higher position drops by one, which keeps the positions dense.
    void Remove(int p) {
        if (Find(p) == nullptr) {
            return;
        }
        for (auto& s : slots) {
            if (s.Address.empty()) {
                continue;
            }
            if (s.Index == p) {
                s = AccountRecord{};
                --total;
            } else if (s.Index > p) {
                --s.Index;
            }
        }
    }
    // Only the two positions are exchanged, so the slots and their order stay where they are.
    void Swap(int p, int q) {
        AccountRecord* a = Find(p);
        AccountRecord* b = Find(q);
        if (a != nullptr && b != nullptr) {
            std::swap(a->Index, b->Index);
        }
    }
};

TEST(AccountsTest, PositionIndexAgreesWithAScanThroughRandomOperations) {
    // The fixed seed makes the 3000 steps the same on every run.
    std::mt19937 random(20080601);
    clsAccounts store(u"");
    ScanModel model;
    for (int step = 0; step < 3000; ++step) {
        const int op = static_cast<int>(random() % 10);
        const int n = model.total;
        // p runs from -1 to n+1, one past each end of the held positions; when the store is empty,
        // that is -1, 0 or 1.
        const auto p = static_cast<std::int16_t>(static_cast<int>(random() % (n + 3)) - 1);
        const std::u16string title = U("t" + std::to_string(step));
        if (op <= 2) {
            // Mostly the next position; now and then one in use, as a damaged file gives.
            const auto at = static_cast<std::int16_t>(op == 0 ? p : n + 1);
            store.Add(at, title, u"h", u"", u"", 1, 2, 1, u"", 0, u"", false, 0, 0);
            model.Add({at, title, u"h", u"", u"", 1, 2, 1, u"", u"", false, 0, 0, 0});
        } else if (op <= 4) {
            store.Remove(p);
            model.Remove(p);
        } else if (op == 5) {
            store.UpPositon(p);
            // The store itself must ignore p of 1 or less. A p that no account holds makes Find
            // return null, so Swap does nothing.
            if (p > 1) {
                model.Swap(p - 1, p);
            }
        } else if (op == 6) {
            store.DownPosition(p);
            if (p < n) {
                model.Swap(p, p + 1);
            }
        } else if (op == 7) {
            store.UpdateByPosition(p, title, u"h2", u"", u"", 3, 4, 1, u"", 0, u"", true, 1, 0);
            if (AccountRecord* r = model.Find(p)) {
                // The model keeps the old Index, matching the rule that an update never changes
                // the position.
                const std::int16_t keep = r->Index;
                *r = {keep, title, u"h2", u"", u"", 3, 4, 1, u"", u"", true, 0, 1, 0};
            }
        } else {
            store.UpdateChecked(p, true);
            if (AccountRecord* r = model.Find(p)) {
                r->Checked = true;
            }
        }
        // The check runs after every step: the totals, the slot count, each slot's Index and
        // Title, and then the getters for each position from -1 to one past the last.
        ASSERT_EQ(store.TotalAccounts(), model.total) << step;
        ASSERT_EQ(store.Slots().size(), model.slots.size()) << step;
        for (std::size_t s = 0; s < model.slots.size(); ++s) {
            ASSERT_EQ(store.Slots()[s].Index, model.slots[s].Index) << step;
            ASSERT_EQ(store.Slots()[s].Title, model.slots[s].Title) << step;
        }
        for (int q = -1; q <= model.total + 1; ++q) {
            const AccountRecord* r = model.Find(q);
            const auto position = static_cast<std::int16_t>(q);
            ASSERT_EQ(store.GetTitleByPosition(position), r ? r->Title : u"") << step;
            ASSERT_EQ(store.GetCheckedByPosition(position), r && r->Checked) << step;
            ASSERT_EQ(store.GetWidthByPosition(position), r ? r->DesktopWidth : 1024) << step;
        }
    }
}

}  // namespace
}  // namespace quillona
