#include "C_DxfImport.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "Numeros.h"
#include "ServicosShell.h"
#include "Texto.h"

namespace {

// The drawing's colour numbers as RRGGBB: 0 black, 1 to 9 the named colours, 10 to 249
// twenty-four hues of ten shades, 250 to 255 greys.
constexpr std::uint32_t TabelaCores[256] = {
    0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF, 0xFF00FF, 0xFFFFFF, 0x7F7F7F, 0xBFBFBF,
    0xFF0000, 0xFF7F7F, 0xCF0000, 0xCF6760, 0x9F0000, 0x904840, 0x7F0000, 0x7F3F3F, 0x4F0000, 0x402020,
    0xFF3F00, 0xFF9F7F, 0xCF3000, 0xCF7F60, 0x9F2700, 0x905F40, 0x7F1F00, 0x7F4F3F, 0x4F1000, 0x402F20,
    0xFF7F00, 0xFFBF7F, 0xCF6700, 0xCF9860, 0x9F4800, 0x906F40, 0x7F3F00, 0x7F5F3F, 0x4F2700, 0x403720,
    0xFFBF00, 0xFFDF7F, 0xCF9800, 0xCFB060, 0x907000, 0x908040, 0x7F5F00, 0x7F6F3F, 0x4F3800, 0x403F20,
    0xFFFF00, 0xFFFF7F, 0xCFC800, 0xCFC860, 0x909800, 0x909740, 0x7F7F00, 0x7F7F3F, 0x4F4800, 0x404820,
    0xB0FF00, 0xDFFF7F, 0x90C800, 0xAFC85F, 0x6F9700, 0x80974F, 0x5F7F00, 0x607830, 0x304800, 0x3F4820,
    0x70FF00, 0xBFFF7F, 0x5FC800, 0x90C85F, 0x409700, 0x6F974F, 0x3F7F00, 0x507830, 0x1F4800, 0x304820,
    0x3FFF00, 0x9FFF7F, 0x2FC800, 0x70C85F, 0x1F9700, 0x5F974F, 0x1F7F00, 0x4F783F, 0x0F4800, 0x2F4820,
    0x00FF00, 0x7FFF7F, 0x00C800, 0x5FC85F, 0x009700, 0x4F974F, 0x007F00, 0x307830, 0x004800, 0x204820,
    0x00FF30, 0x7FFF9F, 0x00C82F, 0x5FC87F, 0x00971F, 0x4F975F, 0x007F1F, 0x307840, 0x00480F, 0x20482F,
    0x00FF7F, 0x7FFFBF, 0x00C860, 0x60C890, 0x00984F, 0x40976F, 0x007F3F, 0x3F7F5F, 0x004820, 0x204830,
    0x00FFBF, 0x7FFFDF, 0x00C89F, 0x60C8B0, 0x009870, 0x40977F, 0x007F5F, 0x3F7F6F, 0x00483F, 0x20483F,
    0x00FFFF, 0x7FFFFF, 0x00C8CF, 0x60C8CF, 0x009890, 0x409790, 0x007F7F, 0x3F7F7F, 0x00484F, 0x204840,
    0x00B8FF, 0x7FDFFF, 0x0097C0, 0x5FAFC0, 0x006F90, 0x4F8090, 0x005F7F, 0x306870, 0x003740, 0x20404F,
    0x0078FF, 0x7FBFFF, 0x0060C0, 0x5F97C0, 0x004890, 0x4F7090, 0x003F7F, 0x305870, 0x002040, 0x20374F,
    0x0038FF, 0x7F9FFF, 0x002FC0, 0x5F78C0, 0x002090, 0x4F5F90, 0x001F7F, 0x3F487F, 0x000F40, 0x202F4F,
    0x0000FF, 0x7F7FFF, 0x0000CF, 0x6067CF, 0x00009F, 0x404890, 0x00007F, 0x3F3F7F, 0x00004F, 0x202040,
    0x3F00FF, 0x9F7FFF, 0x3000CF, 0x7F67CF, 0x20009F, 0x5F4890, 0x1F007F, 0x4F3F7F, 0x10004F, 0x2F2040,
    0x7F00FF, 0xBF7FFF, 0x5F00C0, 0x9060C0, 0x400090, 0x6F4890, 0x3F007F, 0x5F387F, 0x1F0040, 0x30274F,
    0xB000FF, 0xDF7FFF, 0x9000C0, 0xAF60C0, 0x6F0090, 0x804890, 0x5F007F, 0x603870, 0x300040, 0x3F274F,
    0xFF00FF, 0xFF7FFF, 0xC000C0, 0xC060C0, 0x900090, 0x904890, 0x7F007F, 0x7F387F, 0x400040, 0x4F274F,
    0xFF00BF, 0xFF7FDF, 0xCF0090, 0xCF67B0, 0x900070, 0x904880, 0x7F005F, 0x7F3F6F, 0x4F0030, 0x40203F,
    0xFF007F, 0xFF7FBF, 0xCF0060, 0xCF679F, 0x90004F, 0x90486F, 0x7F003F, 0x7F3F5F, 0x4F0020, 0x402030,
    0xFF003F, 0xFF7F9F, 0xCF0030, 0xCF677F, 0x9F0020, 0x90485F, 0x7F001F, 0x7F3F4F, 0x4F0010, 0x40202F,
    0x2F302F, 0x505850, 0x7F807F, 0xAFA8AF, 0xD0D0D0, 0xFFFFFF,
};

constexpr float ToleranciaNos = 0.01f;

// A group code line: an integer, blanks around it allowed.
bool LerCodigo(const std::string& linha, long long& codigo) {
    const auto v = plat::LerInteiroEstrito(linha);
    if (!v) return false;
    codigo = *v;
    return true;
}

} // namespace

std::int32_t CDxfImport::CorDoIndice(int indice) {
    const std::uint32_t rgb = TabelaCores[((indice % 256) + 256) % 256];
    const std::uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return static_cast<std::int32_t>(b << 16 | g << 8 | r);
}

struct CDxfImport::SAcao {
    bool Layer = false;
    std::string Nome;
    double Pontos[6] = {};
    std::int32_t Cor = 0, Flags = 0;
};

int CDxfImport::Importar(const std::string& arquivo) {
    x1 = y1 = z1 = x2 = y2 = z2 = 0;
    NaEntidades = NaTabelas = 0;
    NomeAtual.clear();
    FlagsLayer = CorLayer = 0;
    DefinirErro({});
    if (!ServicosLigados()) {
        DefinirErro("Importação de DXF sem acesso ao modelo.");
        return 0;
    }
    CLeitorLinhas leitor(arquivo);
    if (!leitor.Aberto()) {
        DefinirErro("Não foi possível abrir o arquivo " + arquivo);
        return 0;
    }
    // Why the line named is damage, when more than its form can be said.
    std::string motivo;
    const auto danificado = [&](long linha) {
        DefinirErro("O arquivo DXF está danificado (linha " + std::to_string(linha) +
                    (motivo.empty() ? "" : ": " + motivo) + "): nada foi importado.");
        return 0;
    };
    // Every line the reader takes, checked whole before it is read.
    const auto ler = [&](std::string& l) {
        if (!leitor.Ler(l)) return false;
        if (CLeitorLinhas::SemControle(l)) return true;
        motivo = "caractere de controle";
        return false;
    };

    IProgresso& progresso = ProgressoAtual();
    progresso.Iniciar("Importando DXF...", 0);
    struct FecharProgresso {
        IProgresso& p;
        ~FecharProgresso() { p.Fechar(); }
    } fechar{progresso};

    // The whole file is read first: what it holds is made only when it read to its end.
    std::vector<SAcao> acoes;
    std::string linha, valor;
    bool fim = false;
    long long codigo = 0;
    // Reads (group code, value) pairs until a group code 0, whose value is the next line;
    // false when the file ends first or a code is not a number.
    const auto lerPares = [&](auto&& aplicar) -> bool {
        for (;;) {
            std::string linhaCodigo;
            if (!ler(linhaCodigo) || !LerCodigo(linhaCodigo, codigo)) return false;
            if (codigo == 0) return true;
            if (!ler(valor)) return false;
            if (!aplicar(codigo, valor)) return false;
        }
    };
    const auto numero = [&](const std::string& texto, double& destino) {
        const auto v = plat::LerRealEstrito(texto);
        if (!v || !std::isfinite(*v)) return false;
        // The model keeps coordinates in single precision: past it a node would lie at infinity.
        if (!std::isfinite(static_cast<float>(*v))) {
            motivo = "coordenada fora dos limites do modelo";
            return false;
        }
        destino = *v;
        return true;
    };
    const auto inteiro = [](const std::string& texto, std::int32_t& destino) {
        const auto v = plat::LerInteiroEstrito(texto);
        if (!v || *v < INT32_MIN || *v > INT32_MAX) return false;
        destino = static_cast<std::int32_t>(*v);
        return true;
    };

    // Drawings from R2007 on ($ACADVER AC1021 and later) hold their texts in UTF-8, as does a
    // drawing an editor saved with its UTF-8 mark; older ones in their code page, which for
    // this program's drawings is the model's own.
    bool utf8 = leitor.EmUtf8();
    // The file is pairs of lines, a group code and its value: a code that is not a whole number
    // is damage, never a line passed over (the entity after it would be lost without a word).
    long long d = 0;
    bool temCodigo = false; // the code of the next value was read
    while (!fim) {
        if (!temCodigo) {
            if (!ler(linha)) break;
            if (!LerCodigo(linha, d)) return danificado(leitor.Numero());
        }
        temCodigo = false;
        if (!ler(linha)) break;
        const bool codigoZero = d == 0;
        const bool codigoNove = d == 9;
        if (codigoZero && linha == "EOF") {
            fim = true;
        } else if (codigoNove && linha == "$ACADVER") {
            std::string linhaCodigo, versao;
            if (!ler(linhaCodigo) || !LerCodigo(linhaCodigo, codigo) || !ler(versao))
                return danificado(leitor.Numero());
            const std::string v(plat::Aparar(versao));
            utf8 = leitor.EmUtf8() ||
                   (v.size() == 6 && plat::IguaisSemCaixa(v.substr(0, 2), "AC") && v.substr(2) >= "1021");
        } else if (codigoZero && linha == "LINE" && NaEntidades) {
            x1 = y1 = z1 = x2 = y2 = z2 = 0;
            const bool lido = lerPares([&](long long c, const std::string& v) {
                switch (c) {
                case 8:
                    NomeAtual = v;
                    return true;
                case 10:
                    return numero(v, x1);
                case 20:
                    return numero(v, y1);
                case 30:
                    return numero(v, z1);
                case 11:
                    return numero(v, x2);
                case 21:
                    return numero(v, y2);
                case 31:
                    return numero(v, z2);
                default:
                    return true;
                }
            });
            if (!lido) return danificado(leitor.Numero());
            d = 0;
            temCodigo = true;
            SAcao a;
            a.Nome = NomeAtual;
            const double p[6] = {x1, y1, z1, x2, y2, z2};
            std::copy(p, p + 6, a.Pontos);
            acoes.push_back(std::move(a));
        } else if (codigoZero && linha == "LAYER" && NaTabelas) {
            const bool lido = lerPares([&](long long c, const std::string& v) {
                switch (c) {
                case 2:
                    NomeAtual = v;
                    return true;
                case 62:
                    return inteiro(v, CorLayer);
                case 70:
                    return inteiro(v, FlagsLayer);
                default:
                    return true;
                }
            });
            if (!lido) return danificado(leitor.Numero());
            d = 0;
            temCodigo = true;
            if (!NomeAtual.empty()) {
                SAcao a;
                a.Layer = true;
                a.Nome = NomeAtual;
                a.Cor = CorLayer;
                a.Flags = FlagsLayer;
                acoes.push_back(std::move(a));
            }
            NomeAtual.clear();
        } else if (codigoZero && linha == "ENDSEC") {
            NaEntidades = NaTabelas = 0;
        } else if (linha == "ENTITIES") {
            NaEntidades = 1;
        } else if (linha == "TABLES") {
            NaTabelas = 1;
        }
    }
    if (leitor.Falhou()) {
        DefinirErro("Não foi possível ler o arquivo " + arquivo);
        return 0;
    }
    // A drawing ends with the group 0 "EOF"; without it the file was cut short.
    if (!fim) return danificado(leitor.Numero());

    for (SAcao& a : acoes) {
        if (utf8) a.Nome = plat::Utf8ParaAnsi(a.Nome);
        if (a.Layer)
            CriarLayer(a.Nome, a.Cor, a.Flags);
        else
            CriarLinha(a.Pontos, a.Nome);
    }
    progresso.DefinirGauge(100);
    return 1;
}

void CDxfImport::CriarLinha(double a[6], const std::string& layer) {
    // A line whose ends lie within the node tolerance is a single node: like a line drawn
    // there, it adds nothing, not even the node.
    const float p[6] = {static_cast<float>(a[0]), static_cast<float>(a[1]), static_cast<float>(a[2]),
                        static_cast<float>(a[3]), static_cast<float>(a[4]), static_cast<float>(a[5])};
    if (std::hypot(double(p[3]) - p[0], double(p[4]) - p[1], double(p[5]) - p[2]) <= ToleranciaNos) return;
    const int n1 = AdicionarNo(static_cast<float>(a[0]), static_cast<float>(a[1]), static_cast<float>(a[2]),
                               ToleranciaNos);
    const int n2 = AdicionarNo(static_cast<float>(a[3]), static_cast<float>(a[4]), static_cast<float>(a[5]),
                               ToleranciaNos);
    const int barra = AdicionarBarra(n1, n2);
    // A layer needs a name: a line on an unnamed one stays on layer "0".
    if (plat::Aparar(layer).empty() || barra < 0) return;
    std::string nome = layer;
    std::int32_t posicao = Operacao(0, OP_LAYER_OBTER, nome.data());
    // A name the model refuses (its line says why) leaves the bar on layer "0".
    if (posicao >= 0) Operacao(barra, OP_BARRA_LAYER, &posicao);
}

void CDxfImport::CriarLayer(const std::string& nome, std::int32_t cor, std::int32_t flags) {
    if (plat::Aparar(nome).empty()) return;
    std::string texto = nome;
    const int posicao = Operacao(0, OP_LAYER_OBTER, texto.data());
    if (posicao < 0) return; // refused, and said why
    // Layer "0" is always there, shown and enabled.
    std::int32_t zero = 0;
    if ((cor < 0 || (flags & 4)) && posicao != 0) Operacao(posicao, OP_LAYER_HABILITADO, &zero);
    if ((flags & 1) && posicao != 0) Operacao(posicao, OP_LAYER_VISIVEL, &zero);
    std::int32_t rgb = CorDoIndice(cor < 0 ? -(cor % 256) : cor);
    Operacao(posicao, OP_LAYER_COR, &rgb);
}
