// The settings a download uses, as typed values: what the rest of the program reads and changes instead of
// the bytes of "soft.dat".
#pragma once

#include <QString>

#include <cstdint>

// Options of the option bits, by name. The values are the bits themselves (see Settings.h).
enum class DownloadOption : uint16_t {
    FixFormat = 0x001,       // files renamed by their real content once an album is done
    FixOrder = 0x002,        // file times in list order once an album is done
    NameFile = 0x004,        // a text file of each album with every picture's name text
    ListOnly = 0x008,        // download-manager lists instead of pictures
    OpenFolder = 0x010,      // the folder opens at the end of a job
    TaobaoMain = 0x020,      // menu items of another site, kept as they are
    SkipKnown = 0x040,       // an album ends at the picture its last complete download began with
    Large = 0x080,           // the large size instead of the original pictures
    TaobaoDesc = 0x100,      // menu items of another site, kept as they are
    RefetchExisting = 0x200, // pictures already on disk are fetched again
    Videos = 0x400,          // videos are downloaded
};

class DownloadOptionBits {
public:
    DownloadOptionBits() = default;
    explicit DownloadOptionBits(uint16_t bits) : m_bits(bits) {}
    bool has(DownloadOption option) const { return m_bits & static_cast<uint16_t>(option); }
    DownloadOptionBits& set(DownloadOption option, bool on) {
        const auto bit = static_cast<uint16_t>(option);
        m_bits = on ? uint16_t(m_bits | bit) : uint16_t(m_bits & ~bit);
        return *this;
    }
    uint16_t bits() const { return m_bits; }
    bool operator==(const DownloadOptionBits&) const = default;

private:
    uint16_t m_bits = 0;
};

// The menu's rule for a click on an option: the two options of the other site exclude each other.
DownloadOptionBits OptionsAfterToggle(DownloadOptionBits options, DownloadOption option);

struct DownloadLimits {
    int threads = 5;     // pictures in transfer at once, 1 to 15
    int timeoutSec = 30; // seconds without data before a transfer fails, 10 or more
    int minSizeK = 0;    // a picture this small (KB) or smaller is left out; 0: no limit
    int maxSizeK = 0;    // a picture larger than this (KB) is left out; 0: no limit
    bool operator==(const DownloadLimits&) const = default;
};

// How a picture's file name is made: from the picture's description, its number, or its address. A stored
// value outside these three names by number and is kept as it is.
enum class NameMode : uint8_t { Description = 0, Number = 1, Address = 2 };

struct NamingRules {
    // Texts with the naming escapes ("?1" album name, "?2" picture number, ...); at most
    // NamingRules::kTextChars characters are kept.
    QString prefix, suffix;
    QString find, replace; // "|"-separated lists: each found text becomes its replacement
    QString folderPrefix, folderSuffix;
    NameMode nameMode = NameMode::Description;
    bool albumFolders = true; // each album in a folder of its own; else all in the member folder
    static constexpr int kTextChars = 38;
    bool operator==(const NamingRules&) const = default;
};

// Everything a download takes from the settings, read once when it starts.
struct DownloadOptions {
    DownloadLimits limits;
    NamingRules naming;
    DownloadOptionBits options;
    bool has(DownloadOption option) const { return options.has(option); }
};
