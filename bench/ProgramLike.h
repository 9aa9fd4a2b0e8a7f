#pragma once

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// Bytes that look like a program's, for an engine archive that compresses as the real ones do: x86-64-like code
// (frequent opcodes, a few registers, small displacements, call targets that wander, bodies repeated as inlining and
// templates repeat them), its strings and its tables of addresses and zeros. Deflate (level 6) keeps about 28 % of
// them, xz about 22 %. The same seed gives the same bytes.
class ProgramLike
{
public:
    explicit ProgramLike(std::uint64_t seed)
        : m_state(seed)
    { }

    // The next `size` bytes.
    QByteArray next(qsizetype size)
    {
        const auto wanted = static_cast<std::size_t>(size);
        m_out.reserve(wanted + 16 * 1024);
        while (m_out.size() < wanted)
            section();
        QByteArray bytes(m_out.data(), size);
        // What was made past `size` begins the next piece.
        m_out.erase(m_out.begin(), m_out.begin() + size);
        return bytes;
    }

private:
    // Shares of the sections by count, in percent: code, strings, the rest tables.
    static constexpr unsigned codeShare = 60;
    static constexpr unsigned stringShare = 20;
    static constexpr unsigned repeatedBodies = 50;
    static constexpr unsigned randomImmediates = 5;
    static constexpr unsigned targetSpreadBits = 8;
    static constexpr unsigned zeroEntries = 55;

    // splitmix64: fast, and the same everywhere.
    std::uint64_t random()
    {
        std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    unsigned below(unsigned n) { return static_cast<unsigned>(random() % n); }
    // Small numbers far more often than large ones.
    unsigned skewed(unsigned n) { return below(below(n) + 1); }

    void byte(unsigned value) { m_out.push_back(static_cast<char>(value)); }
    void bytes(const char* text, int length) { m_out.insert(m_out.end(), text, text + length); }
    void number(std::uint64_t value, int length)
    {
        for (int i = 0; i < length; ++i)
            byte(static_cast<unsigned>(value >> (8 * i)) & 0xff);
    }

    void section()
    {
        const unsigned kind = below(100);
        if (kind < codeShare)
            function();
        else if (kind < codeShare + stringShare)
            strings();
        else
            table();
    }

    void function()
    {
        if (!m_recent.empty() && below(100) < repeatedBodies) {
            const std::size_t length = std::min<std::size_t>(m_recent.size(), 64 + below(512));
            const std::size_t from = below(static_cast<unsigned>(m_recent.size() - length + 1));
            m_out.insert(m_out.end(), m_recent.begin() + from, m_recent.begin() + from + length);
        }
        const std::size_t start = m_out.size();
        bytes("\x55\x48\x89\xe5\x48\x83\xec", 7);
        byte(8 * (1 + skewed(16)));
        const unsigned instructions = 8 + below(80);
        for (unsigned i = 0; i < instructions; ++i)
            instruction();
        bytes("\xc9\xc3", 2);
        while (m_out.size() % 16)
            byte(0xcc);
        m_recent.assign(m_out.begin() + start, m_out.end());
    }

    void instruction()
    {
        switch (skewed(14)) {
        case 0: // mov reg, [rbp-d]
            bytes("\x48\x8b", 2);
            modrm();
            break;
        case 1: // mov [rbp-d], reg
            bytes("\x48\x89", 2);
            modrm();
            break;
        case 2: // call rel32
            byte(0xe8);
            number(target(), 4);
            break;
        case 3: // lea
            bytes("\x48\x8d", 2);
            modrm();
            break;
        case 4: // mov reg, reg
            byte(0x89);
            byte(0xc0 + below(64));
            break;
        case 5: // jz / jnz short
            byte(0x74 + below(2));
            byte(skewed(64));
            break;
        case 6: // cmp [rbp-d], imm8
            bytes("\x83\x7d", 2);
            byte(displacement());
            byte(skewed(8));
            break;
        case 7: // jz near
            bytes("\x0f\x84", 2);
            number(skewed(4096), 4);
            break;
        case 8: // mov [rbp-d], imm32
            bytes("\xc7\x45", 2);
            byte(displacement());
            number(below(100) < randomImmediates ? random() : skewed(256), 4);
            break;
        case 9: // mov rax, [rip+x]
            bytes("\x48\x8b\x05", 3);
            number(target(), 4);
            break;
        case 10: // movss
            bytes("\xf3\x0f\x10", 3);
            modrm();
            break;
        case 11: // xor reg, reg
            byte(0x31);
            byte(0xc0 + 9 * below(8));
            break;
        case 12: // jmp rel32
            byte(0xe9);
            number(target(), 4);
            break;
        default: // a long nop
            bytes("\x0f\x1f\x44\x00\x00", 5);
            break;
        }
    }

    void modrm()
    {
        static constexpr unsigned char registers[] = { 0x45, 0x4d, 0x55, 0x5d, 0x75, 0x7d, 0x05, 0x47, 0x43, 0x46 };
        byte(registers[skewed(sizeof registers)]);
        byte(displacement());
    }
    unsigned displacement() { return 0x100 - 8 * (1 + skewed(24)); }
    // Near the last one: the low bytes change, the high ones seldom.
    std::uint32_t target()
    {
        m_target += below(1U << targetSpreadBits) - (1U << (targetSpreadBits - 1));
        return m_target;
    }

    void strings()
    {
        static constexpr const char* words[]
            = { "Node",       "Resource", "get_",    "set_",     "_process", "Vector3", "String",  "Object",
                "signal",     "error",    "invalid", "property", "class",    "method",  "Variant", "Array",
                "Dictionary", "Callable", "::",      "()",       " ",        "_",       "physics", "render",
                "shader",     "texture",  "mesh",    "%s",       "%d",       "\n",      "editor/", "res://" };
        const unsigned count = 16 + below(128);
        for (unsigned i = 0; i < count; ++i) {
            const unsigned parts = 1 + below(5);
            for (unsigned part = 0; part < parts; ++part) {
                const char* word = words[skewed(sizeof words / sizeof *words)];
                bytes(word, static_cast<int>(std::char_traits<char>::length(word)));
            }
            byte(0);
        }
    }

    void table()
    {
        const unsigned count = 16 + below(256);
        const std::uint64_t base = 0x2000000 + (random() & 0xffffff);
        for (unsigned i = 0; i < count; ++i)
            number(below(100) < zeroEntries ? 0 : base + 8 * skewed(4096), 8);
    }

    std::uint64_t m_state;
    std::uint32_t m_target = 0x400000;
    std::vector<char> m_out;
    std::vector<char> m_recent;
};
