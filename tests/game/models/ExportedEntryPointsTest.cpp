// The game executable's own dynamic symbol table, read from the file: the seven vertex-buffer entry
// points are exported by name as data, and the rest of the game is not.
#include <elf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

class ElfFile {
public:
    explicit ElfFile(const char* path) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Every symbol that the dynamic table defines (undefined imports left out), by name, with its
    // type (STT_OBJECT for data); empty when the file is not a 64-bit ELF file or any part of the table
    // lies outside it.
    std::map<std::string, unsigned> definedDynamicSymbols() const {
        std::map<std::string, unsigned> found;
        const auto header = read<Elf64_Ehdr>(0);
        if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 ||
            header->e_ident[EI_CLASS] != ELFCLASS64 || header->e_shentsize != sizeof(Elf64_Shdr)) {
            return found;
        }
        for (Elf64_Half s = 0; s < header->e_shnum; ++s) {
            const auto section = sectionHeader(*header, s);
            if (!section || section->sh_type != SHT_DYNSYM || section->sh_entsize != sizeof(Elf64_Sym)) {
                continue;
            }
            const auto names = sectionHeader(*header, section->sh_link);
            if (!names || !fits(names->sh_offset, names->sh_size)) {
                return {};
            }
            for (Elf64_Xword i = 0; i < section->sh_size / sizeof(Elf64_Sym); ++i) {
                const auto symbol = read<Elf64_Sym>(section->sh_offset + i * sizeof(Elf64_Sym));
                if (!symbol || symbol->st_name >= names->sh_size) {
                    return {};
                }
                if (symbol->st_shndx == SHN_UNDEF) {
                    continue;
                }
                const char* name = bytes.data() + names->sh_offset + symbol->st_name;
                const std::size_t room = names->sh_size - symbol->st_name;
                found[std::string(name, strnlen(name, room))] = ELF64_ST_TYPE(symbol->st_info);
            }
        }
        return found;
    }

private:
    bool fits(std::uint64_t offset, std::uint64_t size) const {
        return offset <= bytes.size() && size <= bytes.size() - offset;
    }

    template <typename T>
    std::optional<T> read(std::uint64_t offset) const {
        if (!fits(offset, sizeof(T))) {
            return std::nullopt;
        }
        T value;
        std::memcpy(&value, bytes.data() + offset, sizeof(T));
        return value;
    }

    std::optional<Elf64_Shdr> sectionHeader(const Elf64_Ehdr& header, Elf64_Word index) const {
        if (index >= header.e_shnum) {
            return std::nullopt;
        }
        return read<Elf64_Shdr>(header.e_shoff + std::uint64_t(index) * sizeof(Elf64_Shdr));
    }

    std::vector<char> bytes;
};

TEST(GameExecutable, ExportsTheSevenBufferEntryPointsAsDataAndNothingElseOfTheGame) {
    const std::map<std::string, unsigned> symbols = ElfFile(HERDER_EXECUTABLE).definedDynamicSymbols();
    ASSERT_FALSE(symbols.empty()) << HERDER_EXECUTABLE;
    for (const char* name :
         {"__glewGenBuffersARB", "__glewBindBufferARB", "__glewBufferDataARB", "__glewDeleteBuffersARB",
          "__glewBufferSubDataARB", "__glewMapBufferARB", "__glewUnmapBufferARB"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(symbols.count(name), 1u) << "not exported";
        EXPECT_EQ(symbols.at(name), unsigned(STT_OBJECT));
    }
    // The game's own functions stay private: FBXModel::load(const char*) and main.
    EXPECT_EQ(symbols.count("_ZN8FBXModel4loadEPKc"), 0u);
    EXPECT_EQ(symbols.count("main"), 0u);
}

} // namespace
