// Stand-in for the outside 3D viewer: reads the exchange file named by its one argument and
// reports everything it read, one line per item, or why the file could not be read (exit 1).
#include <cinttypes>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ArquivoPrismel.h"
#include "Aviso.h"

namespace {

namespace AP = ArquivoPrismel;

// Walks a file image held in memory, one field after another. Failure sticks: the first read that
// would pass the end clears ok_, and later reads give zeros or empty text, so a caller can read a
// run of fields and test Ok() once afterwards.
class Leitor {
public:
    explicit Leitor(std::string dados) : dados_(std::move(dados)) {}
    bool Ok() const { return ok_; }
    bool NoFim() const { return pos_ == dados_.size(); }
    // The bytes are taken as they lie, so the file must use this machine's byte order.
    std::int32_t Int() {
        std::int32_t v = 0;
        Bytes(&v, sizeof v);
        return v;
    }
    float Real() {
        float v = 0;
        Bytes(&v, sizeof v);
        return v;
    }
    std::uint8_t Byte() {
        std::uint8_t v = 0;
        Bytes(&v, 1);
        return v;
    }
    // The text up to its first zero (the whole field when it has none).
    std::string Texto(std::size_t campo) {
        // Consumes the whole field however short its text: "AB" in an 8-byte field returns two
        // characters and advances eight.
        std::string s(campo, '\0');
        Bytes(s.data(), campo);
        s.resize(strnlen(s.data(), campo));
        return s;
    }

private:
    void Bytes(void* p, std::size_t n) {
        // pos_ never exceeds the size, so the subtraction cannot wrap. With 10 bytes, pos_ at 8
        // and n of 4, 2 < 4 fails and pos_ stays at 8.
        if (!ok_ || dados_.size() - pos_ < n) {
            ok_ = false;
            std::memset(p, 0, n);
            return;
        }
        std::memcpy(p, dados_.data() + pos_, n);
        pos_ += n;
    }
    std::string dados_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

std::string F(const char* formato, ...) __attribute__((format(printf, 1, 2)));
// Cuts its result at 511 bytes, which is why names read from the file are joined with + instead of
// passing through here.
std::string F(const char* formato, ...) {
    char buf[512];
    va_list a;
    va_start(a, formato);
    std::vsnprintf(buf, sizeof buf, formato, a);
    va_end(a);
    return buf;
}

// Kept for Falha, whose callers pass only the reason; main must set both before its first check.
int ArgC = 0;
char** ArgV = nullptr;

// Returns the exit status, so main can report and leave in one statement.
int Falha(const std::string& motivo) {
    AvisarStandin(ArgC, ArgV, "Prismel", "Prismel: " + motivo, "Prismel: " + motivo + "\n", true);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    ArgC = argc;
    ArgV = argv;
    if (argc != 2) return Falha("uso: render ARQUIVO");
    std::FILE* f = std::fopen(argv[1], "rb");
    if (!f) return Falha("não foi possível abrir " + plat::Utf8ParaAnsi(argv[1]));
    std::string dados;
    char buf[65536];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        dados.append(buf, n);
    std::fclose(f);

    Leitor l(std::move(dados));
    std::string r = "Prismel: " + plat::Utf8ParaAnsi(argv[1]) + "\n";
    // Declarators in one declaration are initialised left to right, which keeps the reads in file
    // order; as arguments of one call their order would be unspecified.
    const std::int32_t marca = l.Int(), versao = l.Int();
    if (marca != AP::Marca || versao != AP::Versao) return Falha(F("cabeçalho inválido (%d, %d)", marca, versao));
    // Banners keep their line feeds: shown as "|".
    std::string banner = l.Texto(AP::TamanhoBanner);
    for (char& c : banner)
        if (c == '\n') c = '|';
    r += "Banner: " + banner + "\n";
    const std::int32_t forca = l.Int(), comprimento = l.Int();
    r += F("Unidades: forca %d, comprimento %d\n", forca, comprimento);
    const std::int32_t barras = l.Int();
    if (barras < 0 || barras > 10000000) return Falha(F("número de barras inválido: %d", barras));
    r += F("Barras: %d\n", barras);
    // Testing Ok() ends the loop at the first short read; otherwise a large count in a short file
    // would add a line of zeros for each absent bar.
    for (std::int32_t i = 0; i < barras && l.Ok(); ++i) {
        const std::int32_t tipo = l.Int(), giro = l.Int(), layer = l.Int();
        float p[6], d[AP::DimensoesSecao];
        for (float& v : p)
            v = l.Real();
        for (float& v : d)
            v = l.Real();
        const std::string perfil = l.Texto(AP::TamanhoPerfil);
        const float e1 = l.Real(), e2 = l.Real(), razao = l.Real();
        const std::int32_t cor = l.Int();
        r += F("Barra %d: tipo %d, giro %d, layer %d, de (%g, %g, %g) a (%g, %g, %g), ", i, tipo, giro, layer, p[0],
               p[1], p[2], p[3], p[4], p[5]);
        // Five fixed indexes: AP::DimensoesSecao must be at least 5.
        r += F("seção (%g, %g, %g, %g, %g), ", d[0], d[1], d[2], d[3], d[4]);
        r += "perfil \"" + perfil + "\", ";
        // PRIX32 needs the unsigned cast: 255 prints as 0000FF, -1 as FFFFFFFF.
        r += F("medidas (%g, %g), razão %g, cor %06" PRIX32 "\n", e1, e2, razao, static_cast<std::uint32_t>(cor));
    }
    const std::int32_t layers = l.Int();
    if (layers < 0 || layers > 10000000) return Falha(F("número de layers inválido: %d", layers));
    r += F("Layers: %d\n", layers);
    for (std::int32_t i = 0; i < layers && l.Ok(); ++i) {
        const std::string nome = l.Texto(AP::TamanhoNomeLayer);
        const std::int32_t cor = l.Int();
        const int visivel = l.Byte();
        r += F("Layer %d: \"", i) + nome + F("\", cor %06" PRIX32 ", visível %d\n", static_cast<std::uint32_t>(cor), visivel);
    }
    for (const char* campo : {"Cliente", "Obra", "Trabalho", "Responsável"})
        r += std::string(campo) + ": \"" + l.Texto(AP::TamanhoCabecalho) + "\"\n";
    r += "Arquivo: \"" + l.Texto(AP::TamanhoNomeArquivo) + "\"\n";
    r += "Cores:";
    for (std::size_t i = 0; i < AP::CoresUtilizacao; ++i)
        r += F(" %06" PRIX32, static_cast<std::uint32_t>(l.Int()));
    r += "\n";
    const std::int32_t n = l.Int(), pos = l.Int();
    r += F("Diagramas: N %06" PRIX32 ", P %06" PRIX32 "\n", static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(pos));
    // Tested before NoFim(), since a failed read can leave pos_ short of the end and a truncated
    // file would then be reported as having extra bytes.
    if (!l.Ok()) return Falha("arquivo truncado");
    if (!l.NoFim()) return Falha("bytes além do fim");
    AvisarStandin(argc, argv, "Prismel",
                  "Prismel: " + plat::Utf8ParaAnsi(argv[1]) + "\nArquivo lido sem erros.", r);
    return 0;
}
