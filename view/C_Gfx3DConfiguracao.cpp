// The settings file: display options, view colours, the drawing font, a few model options
// and the report switches, kept between runs in one INI file. Sections this code does not
// know ("Impressão" and "Update" belong to the main window) stay as they are.
#include "C_Gfx3D.h"

#include <QPalette>
#include <QWidget>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "Arquivos.h"
#include "C_FaixasConfiguracao.h"
#include "Ini.h"
#include "Numeros.h"

namespace {

std::string caminhoConfiguracaoDefinido; // empty: the default place

// ---- Keys ----------------------------------------------------------------------------------

struct ChaveCor {
    const char* chave;
    std::int32_t padrao;
    std::int32_t CGfx3D::*campo;
};

// Section "Cores", in the order they are written.
const ChaveCor coresVista[] = {
    {"clBarra", 0, &CGfx3D::clBarra},
    {"clEixoX", 255, &CGfx3D::clEixoX},
    {"clEixoY", 0xFF0000, &CGfx3D::clEixoY},
    {"clEixoZ", 0x8000, &CGfx3D::clEixoZ},
    {"clFundo", 0xFFFFFF, &CGfx3D::clFundo},
    {"clConcentrada", 0x8000, &CGfx3D::clConcentrada},
    {"clDistribuida", 0xFF0000, &CGfx3D::clDistribuida},
    {"clLig", 0xFF0000, &CGfx3D::clLig},
    {"clSelect", 255, &CGfx3D::clSelect},
    {"clBarraTxt", 0, &CGfx3D::clBarraTxt},
    {"clPontoTxt", 0, &CGfx3D::clPontoTxt},
    {"clPonto", 0, &CGfx3D::clPonto},
};

// Usage-band colours of section "Dim" after "ADimMax"; "clDim0" is written but the lowest band
// takes the colour of the next one when read.
const ChaveCor coresDim[] = {
    {"clDim20", 0xFFFF00, &CGfx3D::clDim20}, {"clDim40", 0xFF0000, &CGfx3D::clDim40},
    {"clDim60", 0x8000, &CGfx3D::clDim60},   {"clDim80", 0x8080, &CGfx3D::clDim80},
    {"clDim100", 0xFFFF, &CGfx3D::clDim100}, {"clDim101", 255, &CGfx3D::clDim101},
};

// Colours of section "Dim" after "FatorDeform".
const ChaveCor coresResultado[] = {
    {"clDeform", 0x8000, &CGfx3D::clDeform},
    {"clDiagN", 255, &CGfx3D::clDiagN},
    {"clDiagP", 0xFF00, &CGfx3D::clDiagP},
};

struct ChaveSwitch {
    const char* chave;
    bool padrao;
    std::uint8_t CExibir::*campo;
};

// Section "Exibir": switches stored as "1"/"0". "Proj" is a view preset, kept only as on/off.
const ChaveSwitch switchesExibir[] = {
    {"MarcaPontos", true, &CExibir::MarcaPontos},
    {"Eixos", true, &CExibir::Eixos},
    {"Coordenadas", false, &CExibir::Coordenadas},
    {"Sombra", false, &CExibir::Sombra},
    {"Vinculos", false, &CExibir::Vinculos},
    {"NumNos", false, &CExibir::NumNos},
    {"NumBarras", false, &CExibir::NumBarras},
    {"NumLig", false, &CExibir::NumLig},
    {"TipoBarras", false, &CExibir::TipoBarras},
    {"ExibirValoresDosDiagramasPequenos", false, &CExibir::ExibirValoresDosDiagramasPequenos},
    {"Nomes", false, &CExibir::Nomes},
    {"ValorCC", true, &CExibir::ValorCC},
    {"ValorCD", true, &CExibir::ValorCD},
    {"Combinadas", true, &CExibir::Combinadas},
    {"VigasMistas", false, &CExibir::VigasMistas},
    {"Descontinuidades", true, &CExibir::Descontinuidades},
    {"NosSR", true, &CExibir::NosSR},
    {"PercentualLig", false, &CExibir::PercentualLig},
    {"ValoresDiagramas", false, &CExibir::ValoresDiagramas},
    {"DesenharDeformadaIgnorandoLayersInvisiveis", false, &CExibir::DesenharDeformadaIgnorandoLayersInvisiveis},
    {"CorLig", false, &CExibir::CorLig},
    {"DimCor", true, &CExibir::DimCor},
    {"NomePerfil", true, &CExibir::NomePerfil},
    {"PercentualDim", true, &CExibir::PercentualDim},
    {"Proj", true, &CExibir::Proj},
    {"AbrirModoAntigo", false, &CExibir::AbrirModoAntigo},
    {"EixosLocais", false, &CExibir::EixosLocais},
    {"Travamento", false, &CExibir::Travamento},
    {"DesenharDiagramaPlanoTela", false, &CExibir::DesenharDiagramaPlanoTela},
};

constexpr int itensRelatorio = 50;
constexpr char itemLigado = '1'; // analysis-report switches hold the characters '1' and '0'

// ---- Written forms -------------------------------------------------------------------------

// The shortest decimal text that reads back as the same single-precision value.
std::string TextoFloat(float valor, std::chars_format formato) {
    char buf[128];
    const auto r = std::to_chars(buf, buf + sizeof buf, valor, formato);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : plat::FormatarC("%.9g", valor);
}

// A single-precision value widened without the binary tail of the float, so the general
// writer gives "0.1" and not "0.100000001490116" for 0.1f; it reads back as the same float.
double FloatParaDouble(float valor) {
    if (!std::isfinite(valor)) return valor;
    return plat::LerRealEstrito(TextoFloat(valor, std::chars_format::general)).value_or(valor);
}

int ArredondarInteiro(double valor) {
    if (!(valor > std::numeric_limits<int>::min() && valor < std::numeric_limits<int>::max())) return 0;
    return static_cast<int>(std::lround(valor));
}

std::string TextoFixo(const char* texto, std::size_t tamanho) {
    return std::string(texto, strnlen(texto, tamanho));
}

// ---- Reading ----------------------------------------------------------------------------

// Reads through the INI object with the specified defaults. A missing key takes its default;
// a value present that the field cannot take (not a number, or outside what the field can
// use) takes it too, is noted in Ruins, and the read goes on: stopping there would lose every
// later key, and taking it silently would hide it.
class Leitor {
public:
    explicit Leitor(plat::ArquivoIni& ini) : ini_(ini) {}

    // A whole number (decimal, or hexadecimal with "0x"/"$") within the limits.
    int Inteiro(const char* secao, const char* chave, int padrao, int minimo = std::numeric_limits<int>::min(),
                int maximo = std::numeric_limits<int>::max()) {
        if (!ini_.ExisteChave(secao, chave)) return padrao;
        const std::string texto = ini_.LerTexto(secao, chave);
        const std::optional<int> v = plat::ArquivoIni::TextoParaInteiro(texto);
        if (v && *v >= minimo && *v <= maximo && ValorConfiguracaoAceito(secao, chave, *v)) return *v;
        Ruim(secao, chave, texto);
        return padrao;
    }
    // A switch is a whole number: 0 off, any other on.
    bool Switch(const char* secao, const char* chave, bool padrao) {
        return Inteiro(secao, chave, padrao ? 1 : 0) != 0;
    }
    std::string Texto(const char* secao, const char* chave, const char* padrao) {
        return ini_.LerTexto(secao, chave, padrao);
    }

    // A number within the key's range of the shared table (C_FaixasConfiguracao.h), which the
    // preferences refuse alike; `aceito` rejects what the field's type cannot hold.
    template <typename Aceito = bool (*)(double)>
    double Numero(const char* secao, const char* chave, double padrao, Aceito aceito = Qualquer) {
        if (!ini_.ExisteChave(secao, chave)) return padrao;
        const std::string texto = ini_.LerTexto(secao, chave);
        const std::optional<double> v = plat::LerRealEstrito(texto);
        if (v && ValorConfiguracaoAceito(secao, chave, *v) && aceito(*v)) return *v;
        Ruim(secao, chave, texto);
        return padrao;
    }
    // Into a single-precision field: a number beyond its range is as bad as no number.
    float Float(const char* secao, const char* chave, double padrao) {
        return static_cast<float>(Numero(secao, chave, padrao, [](double v) {
            return std::fabs(v) <= std::numeric_limits<float>::max();
        }));
    }

    static bool Qualquer(double) { return true; }

    std::vector<std::string> Ruins; // "[section] key=text" of every value not taken

private:
    void Ruim(const char* secao, const char* chave, const std::string& texto) {
        Ruins.push_back("[" + std::string(secao) + "] " + chave + "=" + texto);
    }

    plat::ArquivoIni& ini_;
};


// Every key of the file in the order of its sections, read through `l` and handed to
// `poe(field, value)`; `casas` takes the report decimal places. The check before a write
// hands them to nothing and looks only at l.Ruins.
template <class Poe> void LerChaves(CGfx3D& v, Leitor& l, std::int32_t& casas, Poe&& poe) {
    CExibir& e = *v.Exibir;
    S_OpcoesModelo& op = v.Modelo->Opcoes;

    poe(e.CurSize, l.Inteiro("Cursor", "CurSize", 10));

    for (const ChaveCor& c : coresVista)
        poe(v.*c.campo, l.Inteiro("Cores", c.chave, c.padrao));

    for (const ChaveSwitch& s : switchesExibir)
        poe(e.*s.campo, l.Switch("Exibir", s.chave, s.padrao) ? 1 : 0);
    poe(e.FatorDiagrama, l.Float("Exibir", "FatorDiagrama", 1.0));
    poe(e.TamanhoDiagrama, l.Float("Exibir", "TamanhoDiagrama", 80));
    poe(e.FatorParaExibirValorDiagramaPequeno, l.Float("Exibir", "FatorParaExibirValorDiagramaPequeno", 10));

    poe(e.Fonte.Name, l.Texto("Font", "Name", "Arial"));
    // Font heights are computed from the size in pixels: keep it to sizes a font can have.
    poe(e.Fonte.Size, l.Inteiro("Font", "Size", 8, TamanhoFonteMinimo, TamanhoFonteMaximo));
    poe(e.Fonte.Color, static_cast<plat::Cor>(l.Inteiro("Font", "Color", 0)));

    CGeometria& g = v.Modelo->Geometria;
    poe(g.DistanciaMinimaEntreNos, l.Float("Config", "DistanciaMinimaEntreNos", 1));
    poe(g.DistanciaMinimaEntre2Nos, l.Float("Config", "DistanciaMinimaEntre2Nos", 1));

    poe(e.DimPerc, l.Switch("Dim", "DimPerc", false) ? 1 : 0);
    poe(op.RazaoMaximaAutoDim, l.Float("Dim", "ADimMax", 0.8));
    for (const ChaveCor& c : coresDim)
        poe(v.*c.campo, l.Inteiro("Dim", c.chave, c.padrao));
    poe(op.FlechaMaxima, l.Float("Dim", "FlechaMaxima", 250));
    poe(e.Deformada, l.Switch("Dim", "Deformada", false) ? 1 : 0);
    poe(e.FatorDeform, static_cast<float>(l.Inteiro("Dim", "FatorDeform", 1)));
    for (const ChaveCor& c : coresResultado)
        poe(v.*c.campo, l.Inteiro("Dim", c.chave, c.padrao));
    poe(e.EstiloDiagrama, l.Inteiro("Dim", "EstiloDiagrama", 0, 0, EstiloDiagramaMaximo));
    // The ordinate lines of a diagram are stepped by this spacing (its range in the table).
    const double espacamento = l.Numero("Dim", "DistanciaEntreLinhasDiagrama", 10);
    poe(e.DistanciaEntreLinhasDiagrama, static_cast<std::int32_t>(std::lround(espacamento)));

    poe(v.EfeitoTemperaturaPadrao, l.Switch("Temperatura", "ConsiderarEfeitoTemperatura", false));
    poe(op.DeltaTTemperatura, l.Float("Temperatura", "deltat", 10));
    poe(op.BetaTemperatura, l.Float("Temperatura", "beta", 1.2E-5));

    // The report decimal places shape a format text of one "#" per place.
    poe(casas, l.Inteiro("Relatorio", "CasasDecimais", 2, CasasDecimaisMinimo, CasasDecimaisMaximo));
    for (int i = 0; i < itensRelatorio; ++i) {
        const std::string chave = "Item_" + std::to_string(i + 1);
        poe(v.Modelo->TextoRelatorio[i], static_cast<char>(l.Inteiro("Relatorio", chave.c_str(), itemLigado) & 0xFF));
        poe(v.Modelo->TextoRelatorio[itensRelatorio + i],
            static_cast<char>(l.Inteiro("RelatorioDim", chave.c_str(), 1) & 0xFF));
    }

    poe(op.TravamentoAutomatico, l.Inteiro("Modelo", "TravamentoAutomatico", 1) != 0);
    poe(op.TravamentoDeTercas, l.Inteiro("Modelo", "TravamentoDeTercas", 1) != 0);
    poe(op.AutoSave, l.Inteiro("Modelo", "AutoSave", 1) != 0);
    poe(op.AutoSaveTempo, l.Inteiro("Modelo", "AutoSaveTempo", CGfx3D::AutoSavePadrao));
    poe(op.AnguloTravamento, l.Numero("Modelo", "Angulo_Folga_Travamento", 80));
}

// The values of the file that its reader did not take, as "[section] key=text".
std::vector<std::string> ValoresRuins(CGfx3D& v, plat::ArquivoIni& ini) {
    Leitor l(ini);
    std::int32_t casas = 0;
    LerChaves(v, l, casas, [](auto&, const auto&) {});
    return std::move(l.Ruins);
}

} // namespace

std::string CGfx3D::CaminhoConfiguracao() {
    if (!caminhoConfiguracaoDefinido.empty()) return caminhoConfiguracaoDefinido;
    return plat::JuntarCaminho(plat::PastaConfiguracao(), NomeArquivoConfiguracao);
}

void CGfx3D::DefinirCaminhoConfiguracao(std::string_view caminho) {
    caminhoConfiguracaoDefinido.assign(caminho);
}

bool CGfx3D::LerConfiguracao(std::string_view caminho, bool dizer) {
    if (!Exibir || !Modelo) return false;
    const std::string arquivo = caminho.empty() ? CaminhoConfiguracao() : std::string(caminho);
    plat::ArquivoIni ini(arquivo);
    ini.IniciarLote(); // one reading of the file for every key
    Leitor l(ini);
    CExibir& e = *Exibir;
    std::int32_t casas = 2;
    LerChaves(*this, l, casas, [](auto& campo, const auto& valor) {
        campo = static_cast<std::remove_reference_t<decltype(campo)>>(valor);
    });
    ini.TerminarLote();

    PintarJanelaFundo();
    // The preset comes back as on/off, and on picks on the plane y = 0: the view shows that
    // plane from the front, so that a click lands where the user sees it.
    if (e.Proj == 1) MatrizVista.DefinirVista(EscalaDaMatriz(Escala), -std::numbers::pi_v<float> / 2, 0, 0);
    e.Backup = 1;
    clDim0 = clDim20;
    Modelo->Opcoes.EfeitoTemperatura = EfeitoTemperaturaPadrao;
    Modelo->SetCasasDecimais(casas);

    // What cannot be read is said, and the file is left for the user to mend: written back, it
    // would lose the lines the reader did not take, and the values it replaced.
    const std::string aviso = ini.AvisoLeitura("O arquivo de configuração");
    if (!aviso.empty() && dizer) EscreverMensagem(aviso);
    for (const std::string& r : dizer ? l.Ruins : std::vector<std::string>{})
        EscreverMensagem("Valor inválido no arquivo de configuração " + arquivo + ": " + r +
                         " (foi usado o valor padrão, e o arquivo não será alterado enquanto não for corrigido)");

    if (OnMensagemGfx) {
        OnMensagemGfx("UPDATE_IHM", nullptr);
        OnMensagemGfx("ATUALIZAR_FatDim", " ");
    }
    return aviso.empty() && l.Ruins.empty();
}

std::string CGfx3D::ConfiguracaoIntocavel(plat::ArquivoIni& ini) {
    if (ini.LinhaDanificada() == 0) return {};
    return "O arquivo de configuração " + ini.Caminho() + " " + ini.Defeito() +
           " e não foi alterado: corrija-o ou apague-o para que as preferências sejam gravadas.";
}

bool CGfx3D::GravarConfiguracao(std::string_view caminho, bool dizer) {
    if (!Exibir || !Modelo) return false;
    const std::string arquivo = caminho.empty() ? CaminhoConfiguracao() : std::string(caminho);
    plat::ArquivoIni ini(arquivo);
    if (const std::string intocavel = ConfiguracaoIntocavel(ini); !intocavel.empty()) {
        if (dizer) EscreverMensagem(intocavel);
        return false;
    }
    // Every key goes to memory and the file is rewritten once, at the end of the batch.
    ini.IniciarLote();
    // Nor while it holds a value its reader did not take: the user's text would go, and the
    // default that stood for it would stay as if the user had chosen it.
    if (const std::vector<std::string> ruins = ValoresRuins(*this, ini); !ruins.empty()) {
        ini.TerminarLote(); // nothing changed: nothing is written
        if (dizer)
            EscreverMensagem("O arquivo de configuração " + arquivo + " tem um valor inválido (" + ruins.front() +
                         ") e não foi alterado: corrija-o ou apague-o para que as preferências sejam gravadas.");
        return false;
    }
    bool ok = true;
    auto texto = [&](const char* secao, const std::string& chave, const std::string& valor) {
        ok = ini.GravarTexto(secao, chave, valor) && ok;
    };
    auto inteiro = [&](const char* secao, const std::string& chave, long long valor) {
        texto(secao, chave, std::to_string(valor));
    };
    auto sw = [&](const char* secao, const char* chave, bool valor) { texto(secao, chave, valor ? "1" : "0"); };
    auto formato = [&](const char* secao, const char* chave, double valor, const char* picture) {
        texto(secao, chave, plat::FormatarFloat(valor, picture));
    };
    const CExibir& e = *Exibir;
    const S_OpcoesModelo& op = Modelo->Opcoes;

    inteiro("Cursor", "CurSize", e.CurSize);

    for (const ChaveCor& c : coresVista)
        inteiro("Cores", c.chave, this->*c.campo);

    for (const ChaveSwitch& s : switchesExibir)
        sw("Exibir", s.chave, e.*s.campo != 0);
    texto("Exibir", "FatorDiagrama", plat::ArquivoIni::RealParaTexto(FloatParaDouble(e.FatorDiagrama)));
    formato("Exibir", "TamanhoDiagrama", e.TamanhoDiagrama, "0.###");
    formato("Exibir", "FatorParaExibirValorDiagramaPequeno", e.FatorParaExibirValorDiagramaPequeno, "0.###");

    texto("Font", "Name", e.Fonte.Name);
    inteiro("Font", "Size", e.Fonte.Size);
    inteiro("Font", "Color", static_cast<std::int32_t>(e.Fonte.Color));

    formato("Config", "DistanciaMinimaEntreNos", Modelo->Geometria.DistanciaMinimaEntreNos, "0.###");
    formato("Config", "DistanciaMinimaEntre2Nos", Modelo->Geometria.DistanciaMinimaEntre2Nos, "0.###");

    sw("Dim", "DimPerc", e.DimPerc != 0);
    formato("Dim", "ADimMax", op.RazaoMaximaAutoDim, "0.####");
    inteiro("Dim", "clDim0", clDim0);
    for (const ChaveCor& c : coresDim)
        inteiro("Dim", c.chave, this->*c.campo);
    formato("Dim", "FlechaMaxima", op.FlechaMaxima, "0.###");
    sw("Dim", "Deformada", e.Deformada != 0);
    inteiro("Dim", "FatorDeform", ArredondarInteiro(e.FatorDeform));
    for (const ChaveCor& c : coresResultado)
        inteiro("Dim", c.chave, this->*c.campo);
    inteiro("Dim", "EstiloDiagrama", e.EstiloDiagrama);
    formato("Dim", "DistanciaEntreLinhasDiagrama", e.DistanciaEntreLinhasDiagrama, "0.###");

    sw("Temperatura", "ConsiderarEfeitoTemperatura", EfeitoTemperaturaPadrao);
    formato("Temperatura", "deltat", op.DeltaTTemperatura, "0.###");
    texto("Temperatura", "beta", TextoFloat(op.BetaTemperatura, std::chars_format::fixed));

    inteiro("Relatorio", "CasasDecimais", Modelo->GetCasasDecimais());
    for (int i = 0; i < itensRelatorio; ++i)
        inteiro("Relatorio", "Item_" + std::to_string(i + 1), static_cast<unsigned char>(Modelo->TextoRelatorio[i]));
    texto("Relatorio", "sCliente", TextoFixo(Modelo->Cliente, sizeof Modelo->Cliente));
    texto("Relatorio", "sObra", TextoFixo(Modelo->Obra, sizeof Modelo->Obra));
    texto("Relatorio", "sTrabalho", TextoFixo(Modelo->Trabalho, sizeof Modelo->Trabalho));
    texto("Relatorio", "sResponsavel", TextoFixo(Modelo->Responsavel, sizeof Modelo->Responsavel));

    for (int i = 0; i < itensRelatorio; ++i)
        inteiro("RelatorioDim", "Item_" + std::to_string(i + 1),
                static_cast<unsigned char>(Modelo->TextoRelatorio[itensRelatorio + i]));

    inteiro("Modelo", "TravamentoAutomatico", op.TravamentoAutomatico ? 1 : 0);
    inteiro("Modelo", "TravamentoDeTercas", op.TravamentoDeTercas ? 1 : 0);
    inteiro("Modelo", "AutoSave", op.AutoSave ? 1 : 0);
    inteiro("Modelo", "AutoSaveTempo", op.AutoSaveTempo);
    formato("Modelo", "Angulo_Folga_Travamento", op.AnguloTravamento, "0.###");

    ok = ini.TerminarLote() && ok;
    if (!ok) EscreverMensagem("Não foi possível gravar o arquivo de configuração " + arquivo);
    return ok;
}
