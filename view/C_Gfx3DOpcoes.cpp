// Keyed access to the display options, the view's colours and a few model values, for the
// preferences and layer forms.
#include <QObject>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "C_Gfx3D.h"
#include "Numeros.h"

namespace {

// Strict readings: a text that is not a number is refused as a whole.
std::int32_t InteiroEstrito(std::string_view valor) {
    const std::optional<long long> v = plat::LerInteiroEstrito(valor);
    // The value is parsed in 64 bits, so a whole number outside the 32-bit range, such as
    // 3000000000, is refused here instead of wrapping in the cast below.
    if (!v || *v < INT32_MIN || *v > INT32_MAX)
        throw ErroConversao("'" + std::string(valor) + "' is not a valid integer value");
    return static_cast<std::int32_t>(*v);
}

double RealEstrito(std::string_view valor) {
    const std::optional<double> v = plat::LerRealEstrito(valor);
    // Infinities and NaN are refused along with non-numbers. DistanciaEntreLinhasDiagrama depends
    // on this: a NaN would pass through its clamp and make the conversion to an integer undefined.
    if (!v || !std::isfinite(*v))
        throw ErroConversao("'" + std::string(valor) + "' is not a valid floating point value");
    return *v;
}

// C-library style readings: the leading number of the text, 0 when there is none.
std::string_view SemBrancosIniciais(std::string_view valor) {
    std::size_t i = 0;
    // The range from tab to carriage return covers the whitespace of the C locale. Comparing
    // characters directly keeps the result independent of the current locale.
    while (i < valor.size() && (valor[i] == ' ' || (valor[i] >= '\t' && valor[i] <= '\r')))
        ++i;
    return valor.substr(i);
}

// Reads an optional sign and then digits up to the first other character: "  -12px" gives -12,
// while "abc" and an empty text give 0. It never throws, so a caller cannot tell a bad text from a
// real 0.
std::int32_t InteiroInicial(std::string_view valor) {
    std::string_view s = SemBrancosIniciais(valor);
    bool negativo = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negativo = s[0] == '-';
        s.remove_prefix(1);
    }
    long long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') break;
        // The cap at 2^32 keeps v * 10 + 9 far inside 64 bits however many digits follow. It lies
        // beyond both 32-bit limits, so a capped value still reaches the right limit in the clamp
        // below.
        v = std::min<long long>(v * 10 + (c - '0'), 1LL << 32);
    }
    if (negativo) v = -v;
    // Out-of-range numbers saturate rather than wrap: "4294967295" becomes INT32_MAX, not -1. The
    // sign is applied before the clamp, so "-2147483648" is read exactly.
    return static_cast<std::int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

double RealInicial(std::string_view valor) {
    std::string_view s = SemBrancosIniciais(valor);
    // std::from_chars accepts a leading minus but not a plus, so the plus is removed by hand.
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // Text after the number is ignored, so "1.5abc" gives 1.5. from_chars also accepts "inf" and
    // "nan", which the finite test turns into 0; a number too large for a double gives 0 as well.
    return r.ec == std::errc() && std::isfinite(v) ? v : 0.0;
}

// Flags are normalised when stored: writing "5" keeps 1 and reads back as "1".
std::uint8_t Chave(std::int32_t v) {
    return v != 0 ? 1 : 0;
}

std::string Decimal(std::int32_t v) {
    return std::to_string(v);
}

// One option: how it is read into the view and how it is written out.
struct Opcao {
    std::string_view chave;
    // In the strict entries the conversion throws before the assignment, so a refused text leaves
    // the old value in place.
    void (*definir)(CGfx3D& v, std::string_view valor);
    // The view is not const because reading can also write: Relatorio.casasdecimais stores a
    // corrected value back into the model.
    std::string (*obter)(CGfx3D& v);
};

// The field is pasted after "v.", so it must be a member of the view itself. The lenient reading
// applies: a text without a leading number stores colour 0.
#define COR(nome, campo)                                                                                     \
    Opcao {                                                                                                  \
        nome, [](CGfx3D& v, std::string_view s) { v.campo = InteiroInicial(s); },                            \
            [](CGfx3D& v) { return Decimal(v.campo); }                                                       \
    }

// These entries go through v.Exibir without testing it, so the display options must be attached to
// the view before such a key is used.
#define CHAVE_EXIBIR(nome, campo)                                                                            \
    Opcao {                                                                                                  \
        nome, [](CGfx3D& v, std::string_view s) { v.Exibir->campo = Chave(InteiroInicial(s)); },             \
            [](CGfx3D& v) { return Decimal(v.Exibir->campo); }                                               \
    }

// Expands to three table entries. The prefix must be a string literal, because the suffix is
// joined to it at compile time: "Font2" yields "Font2.Name", "Font2.Size" and "Font2.Color". A
// size refused by TamanhoFonteValido leaves the current one unchanged.
#define FONTE(prefixo, campo)                                                                                \
    Opcao{prefixo ".Name", [](CGfx3D& v, std::string_view s) { v.Exibir->campo.Name = std::string(s); },     \
          [](CGfx3D& v) { return v.Exibir->campo.Name; }},                                                   \
        Opcao{prefixo ".Size",                                                                               \
              [](CGfx3D& v, std::string_view s) {                                                            \
                  const std::int32_t tamanho = InteiroInicial(s);                                            \
                  if (TamanhoFonteValido(tamanho)) v.Exibir->campo.Size = tamanho;                           \
              },                                                                                             \
              [](CGfx3D& v) { return Decimal(v.Exibir->campo.Size); }},                                      \
        Opcao {                                                                                              \
        prefixo ".Color",                                                                                    \
            [](CGfx3D& v, std::string_view s) {                                                              \
                v.Exibir->campo.Color = static_cast<plat::Cor>(InteiroInicial(s));                           \
            },                                                                                               \
            [](CGfx3D& v) { return Decimal(static_cast<std::int32_t>(v.Exibir->campo.Color)); }              \
    }

// Both reading and writing look options up here, so a new option needs only a new entry. Entries
// using InteiroEstrito or RealEstrito throw ErroConversao on bad text; those using InteiroInicial
// or RealInicial fall back to 0.
const Opcao Opcoes[] = {
    {"DesenharDeformadaIgnorandoLayersInvisiveis",
     [](CGfx3D& v, std::string_view s) {
         v.Exibir->DesenharDeformadaIgnorandoLayersInvisiveis = Chave(InteiroEstrito(s));
     },
     [](CGfx3D& v) { return Decimal(v.Exibir->DesenharDeformadaIgnorandoLayersInvisiveis); }},
    {"ExibirValoresDosDiagramasPequenos",
     [](CGfx3D& v, std::string_view s) {
         v.Exibir->ExibirValoresDosDiagramasPequenos = Chave(InteiroEstrito(s));
     },
     [](CGfx3D& v) { return Decimal(v.Exibir->ExibirValoresDosDiagramasPequenos); }},
    {"FatorParaExibirValorDiagramaPequeno",
     [](CGfx3D& v, std::string_view s) {
         v.Exibir->FatorParaExibirValorDiagramaPequeno = static_cast<float>(RealEstrito(s));
     },
     [](CGfx3D& v) { return plat::FormatarFloat(v.Exibir->FatorParaExibirValorDiagramaPequeno, "0.###"); }},
    // The preferences form hands this flag over as one raw byte and reads it back the same way.
    {"DesenharDiagramaPlanoTela",
     [](CGfx3D& v, std::string_view s) {
         // The byte itself is tested, not a digit: the character '0' is byte 48 and turns the flag
         // on. Only an empty value or a leading zero byte turns it off.
         v.Exibir->DesenharDiagramaPlanoTela = !s.empty() && s[0] != 0 ? 1 : 0;
     },
     [](CGfx3D& v) {
         // The result has length 1 even when the flag is off and the byte is zero, so the buffer
         // version of ObterOpcao can copy valor[0] in both cases.
         return std::string(1, static_cast<char>(v.Exibir->DesenharDiagramaPlanoTela ? 1 : 0));
     }},
    {"TamanhoDiagrama",
     [](CGfx3D& v, std::string_view s) { v.Exibir->TamanhoDiagrama = static_cast<float>(RealEstrito(s)); },
     [](CGfx3D& v) { return plat::FormatarFloat(v.Exibir->TamanhoDiagrama, "0.###"); }},
    {"EstiloDiagrama", [](CGfx3D& v, std::string_view s) { v.Exibir->EstiloDiagrama = InteiroEstrito(s); },
     [](CGfx3D& v) { return Decimal(v.Exibir->EstiloDiagrama); }},
    {"DistanciaEntreLinhasDiagrama",
     [](CGfx3D& v, std::string_view s) {
         // The limits are applied before the cast because converting an out-of-range double to an
         // integer is undefined. The check then sees the truncated number: 12.9 is tested and
         // stored as 12.
         const double d = RealEstrito(s);
         // Truncated as the framework's conversion does; a spacing the drawing cannot use
         // changes nothing.
         const auto espacamento = static_cast<std::int32_t>(
             std::clamp(d, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
         if (EspacamentoDiagramaValido(espacamento)) v.Exibir->DistanciaEntreLinhasDiagrama = espacamento;
     },
     [](CGfx3D& v) { return plat::FormatarFloat(v.Exibir->DistanciaEntreLinhasDiagrama, "0.##"); }},
    {"DistanciaMinimaEntre2Nos",
     [](CGfx3D& v, std::string_view s) {
         v.Modelo->Geometria.DistanciaMinimaEntre2Nos = static_cast<float>(RealEstrito(s));
     },
     [](CGfx3D& v) { return plat::FormatarFloat(v.Modelo->Geometria.DistanciaMinimaEntre2Nos, "0.##"); }},
    {"CurSize", [](CGfx3D& v, std::string_view s) { v.Exibir->CurSize = InteiroInicial(s); },
     [](CGfx3D& v) { return Decimal(v.Exibir->CurSize); }},
    {"Cor.Fundo",
     [](CGfx3D& v, std::string_view s) {
         v.clFundo = InteiroInicial(s);
         // The new colour is stored before the window background is painted. The other colour
         // entries only store their value.
         v.PintarJanelaFundo();
     },
     [](CGfx3D& v) { return Decimal(v.clFundo); }},
    COR("Cor.Barra", clBarra),
    COR("Cor.EixoX", clEixoX),
    COR("Cor.EixoY", clEixoY),
    COR("Cor.EixoZ", clEixoZ),
    COR("Cor.Select", clSelect),
    COR("Cor.BarraTxt", clBarraTxt),
    COR("Cor.PontoTxt", clPontoTxt),
    COR("Cor.Concentrada", clConcentrada),
    COR("Cor.Distribuida", clDistribuida),
    COR("Cor.Lig", clLig),
    COR("Cor.Nos", clPonto),
    FONTE("Font", Fonte),
    FONTE("Font2", Fonte2),
    {"FatorDeform",
     [](CGfx3D& v, std::string_view s) { v.Exibir->FatorDeform = static_cast<float>(RealInicial(s)); },
     [](CGfx3D& v) { return plat::FormatarC("%f", static_cast<double>(v.Exibir->FatorDeform)); }},
    {"MaxPerc", [](CGfx3D& v, std::string_view s) { v.MaxPerc = static_cast<float>(RealInicial(s)); },
     [](CGfx3D& v) { return plat::FormatarC("%.1f", static_cast<double>(v.MaxPerc)); }},
    CHAVE_EXIBIR("DimCor", DimCor),
    CHAVE_EXIBIR("DimPerc", DimPerc),
    COR("Cor.Dim0", clDim0),
    COR("Cor.Dim20", clDim20),
    COR("Cor.Dim40", clDim40),
    COR("Cor.Dim60", clDim60),
    COR("Cor.Dim80", clDim80),
    COR("Cor.Dim100", clDim100),
    COR("Cor.Dim101", clDim101),
    COR("Cor.Deform", clDeform),
    COR("Cor.DiagP", clDiagP),
    COR("Cor.DiagN", clDiagN),
    CHAVE_EXIBIR("Backup", Backup),
    CHAVE_EXIBIR("Geracao", AbrirModoAntigo),
    {"Relatorio.casasdecimais",
     [](CGfx3D& v, std::string_view s) { v.Modelo->SetCasasDecimais(CasasDecimaisValidas(InteiroInicial(s))); },
     [](CGfx3D& v) {
         const std::int32_t casas = CasasDecimaisValidas(v.Modelo->GetCasasDecimais());
         // Reading repairs the model: a number of decimals that CasasDecimaisValidas changes is
         // written back, so the model and the returned text agree. The setter is not called when
         // the value is already valid.
         if (casas != v.Modelo->GetCasasDecimais()) v.Modelo->SetCasasDecimais(casas);
         return Decimal(casas);
     }},
    // The report switches hold the bytes 0 and 1 as well as '0' and '1': copied as bytes. A
    // longer value is cut to the model's 100 bytes; a shorter one leaves the rest as it is.
    {"Relatorio.exibiritens",
     [](CGfx3D& v, std::string_view s) {
         // The length comes from the view, not from a terminator, so zero bytes are copied too.
         // The caller must pass an explicit length, since a view built from a plain char pointer
         // would end at the first zero.
         std::memcpy(v.Modelo->TextoRelatorio, s.data(), std::min(s.size(), sizeof v.Modelo->TextoRelatorio));
     },
     [](CGfx3D& v) { return std::string(v.Modelo->TextoRelatorio, sizeof v.Modelo->TextoRelatorio); }},
};

#undef COR
#undef CHAVE_EXIBIR
#undef FONTE

// Keys must match exactly, including upper and lower case. With a duplicate key the first entry
// would win. The result points into the static table, so nobody has to release it.
const Opcao* BuscarOpcao(std::string_view chave) {
    for (const Opcao& o : Opcoes)
        if (o.chave == chave) return &o;
    return nullptr;
}

} // namespace

int CGfx3D::DefinirOpcao(std::string_view chave, std::string_view valor) {
    // An unknown key is ignored and the return value is 0 in every case. The only sign of a
    // refused value is the ErroConversao that strict entries let through to the caller.
    if (const Opcao* o = BuscarOpcao(chave)) o->definir(*this, valor);
    return 0;
}

std::optional<std::string> CGfx3D::ObterOpcao(std::string_view chave) {
    const Opcao* o = BuscarOpcao(chave);
    // An empty optional means an unknown key, which differs from a known option whose text is
    // empty, such as a font without a name.
    if (!o) return std::nullopt;
    return o->obter(*this);
}

int CGfx3D::ObterOpcao(std::string_view chave, char* buffer, std::size_t tamanho) {
    const Opcao* o = BuscarOpcao(chave);
    // On an unknown key the buffer is left untouched and 0 is returned as on success, so the
    // caller has to preset it to notice. Refusing size 0 also keeps tamanho - 1 below from
    // wrapping around.
    if (!o || !buffer || tamanho == 0) return 0;
    const std::string valor = o->obter(*this);
    if (chave == "DesenharDiagramaPlanoTela") {
        // No terminator is written, so the caller must read one byte and not treat the buffer as a
        // C string.
        buffer[0] = valor[0]; // the single raw byte, nothing else
        return 0;
    }
    if (chave == "Relatorio.exibiritens") {
        // 100 bytes that may hold zeros; terminated when the buffer has room for it.
        const std::size_t n = std::min(valor.size(), tamanho);
        // A buffer of exactly 100 bytes receives all of them and no terminator; one of 101 also
        // gets a zero at index 100. The general path below would drop the last byte in the first
        // case.
        std::memcpy(buffer, valor.data(), n);
        if (n < tamanho) buffer[n] = 0;
        return 0;
    }
    // Texts are cut to the buffer.
    const std::size_t n = std::min(valor.size(), tamanho - 1);
    // One byte is kept for the terminator: "12345" in a buffer of 4 becomes "123", and a buffer of
    // 1 receives an empty text.
    std::memcpy(buffer, valor.data(), n);
    buffer[n] = 0;
    return 0;
}
