/*
 * Turns the host's model into the set of analysis input files, built in memory as packed binary
 * records and short texts and written only at the end. Exportar takes the counts and geometry of
 * nodes and bars from the enumerators and the rest through Op. It walks supports, springs and
 * loads before it builds the header, because the header carries their counts. The degrees of
 * freedom found from the bar types stay in gdl_, which sets the length of the support, settlement
 * and spring records and the structure code. Every count check comes before the first write, so an
 * export refused for size touches no file.
 */
#include "C_PriExport.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Arquivos.h"
#include "ArquivosAnalise.h"
#include "Ini.h"
#include "OperacoesHost.h"
#include "U_unidades.h"

using namespace ArquivosAnalise;

namespace {

// Host operation codes the exporter reads (all with the read bit).
namespace Cod {
constexpr int L = OP_LEITURA;
constexpr int BarraArea = L | OP_BARRA_AREA, BarraE = L | OP_BARRA_ELASTICIDADE, BarraIx = L | OP_BARRA_IX;
constexpr int BarraTipo = L | OP_BARRA_TIPO, BarraIy = L | OP_BARRA_IY, BarraIz = L | OP_BARRA_IZ;
constexpr int BarraG = L | OP_BARRA_CISALHAMENTO, BarraLiberacoes = L | OP_BARRA_LIBERACOES;
constexpr int BarraTemperatura = L | OP_BARRA_TEMPERATURA, BarraDeltaT = L | OP_BARRA_DELTA_T;
constexpr int BarraSemirrigidez = L | OP_BARRA_SEMIRRIGIDEZ;
constexpr int NoVinculos = L | OP_NO_VINCULOS, NoRecalques = L | OP_NO_RECALQUES, NoMolas = L | OP_NO_MOLAS;
constexpr int CargaForcas = L | OP_CARGA_FORCAS, CargaMomentos = L | OP_CARGA_MOMENTOS;
constexpr int CargaNo = L | OP_CARGA_NO, CargaEstado = L | OP_CARGA_ESTADO;
constexpr int DistribuidaEstado = L | OP_DISTRIBUIDA_ESTADO, DistribuidaDados = L | OP_DISTRIBUIDA_DADOS;
constexpr int NomeEstado = L | OP_NOME_ESTADO;
constexpr int EfeitoTemperatura = L | OP_EFEITO_TEMPERATURA, Beta = L | OP_BETA_TEMPERATURA;
constexpr int TemperaturaAuxiliar = L | OP_TEMPERATURA_AUXILIAR, DeltaT = L | OP_DELTA_T;
constexpr int Unidades = L | OP_UNIDADES, NumEstados = L | OP_NUM_ESTADOS;
constexpr int NumConcentradas = L | OP_NUM_CONCENTRADAS, NumDistribuidas = L | OP_NUM_DISTRIBUIDAS;
constexpr int NumVigasMistas = L | OP_MODELO_NUM_VIGAS_MISTAS;
} // namespace Cod

constexpr int TamanhoNome = TamanhoNomeHost;

// The bytes go in as they lie in memory, so the layout of a record struct is the layout of the
// file.
void Acrescentar(std::string& s, const void* p, std::size_t n) {
    s.append(static_cast<const char*>(p), n);
}
void AcrescentarReal(std::string& s, float v) {
    Acrescentar(s, &v, sizeof v);
}

// One header field: the decimal text in a zeroed area, scrambled unless it is the key.
void Campo(std::string& s, const char* texto, int largura, bool embaralhar) {
    // The zeroed area makes the bytes after the text zeros up to `largura`, which must not exceed
    // 16. Scrambling works on the area before it is cut to the field's width.
    char area[16] = {};
    std::snprintf(area, sizeof area, "%s", texto);
    if (embaralhar) EmbaralharCampo(area);
    s.append(area, static_cast<std::size_t>(largura));
}

// Truncation makes every code below 1 free, fractions and negatives included: 0.7 becomes 0 and is
// free, 1.0 stays 1 and is held.
bool Livre(float codigo) {
    return std::trunc(codigo) < 0.5f;
}

} // namespace

// The buffer starts at zero, so an operation that writes nothing reads as 0; the status Op returns
// is not looked at. The second slot leaves room for an answer of two values.
int CPriExport::LerInteiro(int indice, int codigo) const {
    std::int32_t v[2] = {};
    Op(indice, codigo, v);
    return v[0];
}

// The bits are taken as a float without conversion, so a code that answers with an integer must go
// through LerInteiro instead.
float CPriExport::LerReal(int indice, int codigo) const {
    float v[2] = {};
    Op(indice, codigo, v);
    return v[0];
}

// Clears all six values first, so a caller never sees leftovers when the host fills fewer or none.
void CPriExport::Ler6(int indice, int codigo, float v[6]) const {
    for (int j = 0; j < 6; ++j)
        v[j] = 0.0f;
    Op(indice, codigo, v);
}

// Callers stop at the first false, so the message names the first file that failed.
bool CPriExport::Gravar(const std::string& nome, const std::string& conteudo) {
    if (plat::GravarArquivoInteiro(nome, conteudo)) return true;
    DefinirErro("Não foi possível gravar o arquivo " + nome);
    return false;
}

int CPriExport::Exportar(const std::string& arquivo) {
    DefinirErro({});
    // Tested before anything else because Op and the enumerator calls below go straight through
    // these pointers.
    if (!EnumerarNos.Funcao || !EnumerarBarras.Funcao || !HostOperacao.Funcao) {
        DefinirErro("Os serviços do modelo não estão disponíveis para a exportação.");
        return 1;
    }
    const std::string ext = plat::ExtrairExtensao(arquivo);
    // Drops as many trailing characters as `ext` has; with an empty extension the path stays
    // whole. Every file name below is this stem plus a suffix.
    const std::string base = arquivo.substr(0, arquivo.size() - ext.size());

    float x, y, z;
    std::int32_t n1, n2;
    // Index -1 asks for the count, and the coordinates are only placeholders in that call. A
    // negative answer becomes 0, since the counts size the vectors and bound the loops below.
    const int nos = std::max(0, static_cast<int>(EnumerarNos.Funcao(EnumerarNos.Contexto, -1, &x, &y, &z)));
    const int barras =
        std::max(0, static_cast<int>(EnumerarBarras.Funcao(EnumerarBarras.Contexto, -1, &n1, &n2)));
    const int estados = std::max(0, LerInteiro(0, Cod::NumEstados));
    const int concentradas = std::max(0, LerInteiro(0, Cod::NumConcentradas));
    const int distribuidas = std::max(0, LerInteiro(0, Cod::NumDistribuidas));

    // DOF: 3 only when every bar is a truss, cable or rigid diaphragm.
    std::vector<float> tipos(static_cast<std::size_t>(barras));
    // Starting from 0 leaves a model without bars at 0: the loops over `gdl` then never run, so no
    // node counts as supported or sprung. One bar of another type is enough to raise the result
    // from 3 to 6.
    gdl_ = 0;
    for (int i = 0; i < barras; ++i) {
        tipos[i] = LerReal(i, Cod::BarraTipo);
        const int t = static_cast<int>(std::trunc(tipos[i]));
        gdl_ = std::max(gdl_, (t == 3 || t == 9 || t == 10) ? 3 : 6);
    }
    const int gdl = gdl_;

    // Supports, settlements and springs, by the rules that also give the header's counts.
    std::string apo, ced, ela;
    int apoios = 0, molas = 0;
    for (int i = 0; i < nos; ++i) {
        float v[6], r[6], k[6];
        Ler6(i, Cod::NoVinculos, v);
        bool apoiado = false;
        for (int j = 0; j < gdl; ++j)
            apoiado |= std::trunc(v[j]) > 0.5f;
        if (apoiado) {
            ++apoios;
            AcrescentarReal(apo, static_cast<float>(i + 1));
            // A record is the node number followed by `gdl` values, 16 bytes for 3 and 28 for 6.
            // Codes of 1 or more are flattened to 1, so 2 is written as 1, while lower ones pass
            // unchanged.
            for (int j = 0; j < gdl; ++j)
                AcrescentarReal(apo, std::trunc(v[j]) > 0.5f ? 1.0f : v[j]);
            Ler6(i, Cod::NoRecalques, r);
            // Settlements carry no node number. They are matched to supports by position alone, so
            // this append must stay in the same branch as the support record.
            Acrescentar(ced, r, sizeof(float) * gdl);
        }
        Ler6(i, Cod::NoMolas, k);
        // A spring however weak holds what it holds: one of 2e-4 kN·m/rad left out would leave a
        // twist with no stiffness at all. A constant of 1 is no spring, as the analysis reads it.
        bool mola = false;
        // One qualifying direction makes the node sprung: it must be free, and its constant
        // neither 0 nor within 0.001 of 1. So 0.9995 does not count, while 0.0002 does.
        for (int j = 0; j < gdl; ++j)
            mola |= Livre(v[j]) && std::fabs(k[j] - 1.0f) > 0.001f && k[j] != 0.0f;
        if (mola) {
            ++molas;
            AcrescentarReal(ela, static_cast<float>(i));
            Acrescentar(ela, k, sizeof(float) * gdl);
        }
    }

    // Loads by state: one walk of each list gives both the records and the counts.
    std::vector<std::string> cc(static_cast<std::size_t>(estados)), cd(static_cast<std::size_t>(estados));
    std::vector<int> nCC(static_cast<std::size_t>(estados)), nCD(static_cast<std::size_t>(estados));
    for (int i = 0; i < concentradas; ++i) {
        const int e = LerInteiro(i, Cod::CargaEstado);
        // The state indexes the vectors, so a load outside 0..estados-1 is left out of both the
        // records and the count.
        if (e < 0 || e >= estados) continue;
        float f[3] = {}, m[3] = {};
        S_RegistroCC r{};
        // The host counts nodes from 0 and the record from 1, so node 0 is written as 1.
        r.No = static_cast<float>(LerInteiro(i, Cod::CargaNo) + 1);
        Op(i, Cod::CargaForcas, f);
        Op(i, Cod::CargaMomentos, m);
        r.FX = f[0], r.FY = f[1], r.FZ = f[2], r.MX = m[0], r.MY = m[1], r.MZ = m[2];
        Acrescentar(cc[e], &r, sizeof r);
        ++nCC[e];
    }
    for (int i = 0; i < distribuidas; ++i) {
        const int e = LerInteiro(i, Cod::DistribuidaEstado);
        if (e < 0 || e >= estados) continue;
        float d[6] = {};
        Op(i, Cod::DistribuidaDados, d);
        // The first value arrives as an index from 0 and is stored from 1, so 4 becomes 5; the
        // other five pass unchanged.
        S_RegistroCD r{d[0] + 1.0f, d[1], d[2], d[3], d[4], d[5]};
        Acrescentar(cd[e], &r, sizeof r);
        ++nCD[e];
    }

    // Counts beyond their fields would be read back as other numbers: refuse them.
    auto cabe = [&](int valor, int maximo, const char* oque) {
        if (valor <= maximo) return true;
        DefinirErro(std::string("O número de ") + oque + " (" + std::to_string(valor) +
                    ") excede o limite do arquivo de análise (" + std::to_string(maximo) + ").");
        return false;
    };
    // Supports, springs and loads of a state beyond four digits take the wide header.
    if (!cabe(nos, MaxContagemGrande, "nós") || !cabe(barras, MaxContagemGrande, "barras") ||
        !cabe(apoios, MaxContagemGrande, "nós apoiados") || !cabe(molas, MaxContagemGrande, "nós com molas") ||
        !cabe(estados, MaxContagemCampo, "estados de carga"))
        return 1;
    // One width serves every field after the two six-digit ones. A single state with 12000 loads
    // therefore widens them all, even the structure code.
    bool largo = apoios > MaxContagemCampo || molas > MaxContagemCampo;
    for (int e = 0; e < estados; ++e) {
        if (!cabe(nCC[e], MaxContagemGrande, "cargas concentradas de um estado") ||
            !cabe(nCD[e], MaxContagemGrande, "cargas distribuídas de um estado"))
            return 1;
        largo = largo || nCC[e] > MaxContagemCampo || nCD[e] > MaxContagemCampo;
    }
    const int largura = largo ? LarguraCampoLargo : LarguraCampo;

    std::string pri;
    char t[16];
    Campo(pri, ChaveCabecalho, LarguraChave, false);
    // Node and bar counts are padded to six digits, 42 giving 000042, and keep their width
    // whichever header is chosen.
    std::snprintf(t, sizeof t, "%06d", nos);
    Campo(pri, t, LarguraContagemGrande, true);
    std::snprintf(t, sizeof t, "%06d", barras);
    Campo(pri, t, LarguraContagemGrande, true);
    // The order here is the order in the file. CodigoEstrutura reads gdl_, so the bar types must
    // have been walked by now.
    for (int v : {apoios, molas, estados, CodigoEstrutura(), ValoresPorBarraPro}) {
        std::snprintf(t, sizeof t, "%d", v);
        Campo(pri, t, largura, true);
    }
    // All concentrated counts come before all distributed ones: with two states the order is CC0,
    // CC1, CD0, CD1.
    for (const auto* lista : {&nCC, &nCD})
        for (int v : *lista) {
            std::snprintf(t, sizeof t, "%d", v);
            Campo(pri, t, largura, true);
        }

    std::string rig, con, nosArq, ele, pro, dsc, tem;
    for (int i = 0; i < barras; ++i) {
        float s[2] = {};
        Op(i, Cod::BarraSemirrigidez, s);
        Acrescentar(rig, s, sizeof s);
        // Preset to -1 so that a bar the enumerator does not answer is written with ends 0 and 0,
        // which no real node number uses.
        n1 = n2 = -1;
        EnumerarBarras.Funcao(EnumerarBarras.Contexto, i, &n1, &n2);
        AcrescentarReal(con, static_cast<float>(n1 + 1));
        AcrescentarReal(con, static_cast<float>(n2 + 1));
        AcrescentarReal(ele, tipos[i]);
        const S_RegistroPro p{LerReal(i, Cod::BarraArea),
                              LerReal(i, Cod::BarraE),
                              LerReal(i, Cod::BarraIx),
                              LerReal(i, Cod::BarraIy),
                              LerReal(i, Cod::BarraIz),
                              LerReal(i, Cod::BarraG),
                              0.0f};
        Acrescentar(pro, &p, sizeof p);
        // The release mask is stored as a 32-bit integer, unlike the bar values around it, which
        // are floats.
        const std::int32_t mascara = LerInteiro(i, Cod::BarraLiberacoes);
        Acrescentar(dsc, &mascara, sizeof mascara);
    }
    for (int i = 0; i < nos; ++i) {
        x = y = z = 0.0f;
        EnumerarNos.Funcao(EnumerarNos.Contexto, i, &x, &y, &z);
        for (float c : {x, y, z})
            AcrescentarReal(nosArq, c);
    }
    // Any nonzero effect flag becomes 1.0. This header is followed by two floats per bar, in bar
    // order.
    const S_CabecalhoTem cab{LerInteiro(0, Cod::EfeitoTemperatura) ? 1.0f : 0.0f, LerReal(0, Cod::Beta),
                             LerReal(0, Cod::TemperaturaAuxiliar), LerReal(0, Cod::DeltaT)};
    Acrescentar(tem, &cab, sizeof cab);
    for (int i = 0; i < barras; ++i) {
        AcrescentarReal(tem, static_cast<float>(LerInteiro(i, Cod::BarraTemperatura)));
        AcrescentarReal(tem, LerReal(i, Cod::BarraDeltaT));
    }

    // These values stand if the host writes nothing. The second unit goes on the first line of the
    // text and the first unit on the second.
    std::int32_t unidades[2] = {0, 256};
    Op(0, Cod::Unidades, unidades);
    std::string cfg = UnidadeParaTexto(static_cast<std::int16_t>(unidades[1])) + "\n" +
                      UnidadeParaTexto(static_cast<std::int16_t>(unidades[0])) + "\n";
    cfg += "VGA\n 0 \n 30 \n 50 \n 1.5 \n 1.5 \nN \nBrenhal Vevavevivu Zoze.\n";
    cfg += "Rua dos Calculistas, 100 - Centro\n2500\n";

    std::string nea;
    for (int e = 0; e < estados; ++e) {
        char nome[TamanhoNome] = {};
        Op(e, Cod::NomeEstado, nome);
        // Forces an end to the text, so a name that fills the whole buffer cannot be read past it.
        nome[TamanhoNome - 1] = 0;
        // An unnamed state still gets its line, which keeps the line number equal to the state's
        // position.
        nea += std::string(nome) + "\r\n";
    }

    if (!Gravar(base + ExtCabecalho, pri) || !Gravar(base + ExtRigidez, rig) ||
        !Gravar(base + ExtConectividade, con) || !Gravar(base + ExtNos, nosArq) ||
        !Gravar(base + ExtElementos, ele) || !Gravar(base + ExtPropriedades, pro) ||
        !Gravar(base + ExtApoios, apo) || !Gravar(base + ExtRecalques, ced) ||
        !Gravar(base + ExtMolas, ela) || !Gravar(base + ExtConfiguracao, cfg))
        return 1;
    // A state without loads still gets its file, empty, which replaces one left by an earlier
    // export to the same stem.
    for (int e = 0; e < estados; ++e)
        if (!Gravar(ArquivoCargasConcentradas(base, e), cc[e])) return 1;
    for (int e = 0; e < estados; ++e)
        if (!Gravar(ArquivoCargasDistribuidas(base, e), cd[e])) return 1;
    if (!Gravar(base + ExtNomesEstados, nea) || !Gravar(base + ExtDescontinuidades, dsc) ||
        !Gravar(base + ExtTemperatura, tem))
        return 1;

    plat::ArquivoIni geral(base + ExtGeral);
    geral.IniciarLote();
    // Only the presence of composite beams matters: 1 or 8 of them give the same three
    // combinations, under keys ending in 1 to 3.
    if (LerInteiro(0, Cod::NumVigasMistas) <= 0) {
        geral.GravarInteiro(SecaoCombinacoesTravamento, ChaveContagemTravamento, 0);
    } else {
        geral.GravarInteiro(SecaoCombinacoesTravamento, ChaveContagemTravamento, 3);
        const char* nomes[3] = {"Combinação 1 - VM", "Combinação 2 - VM", "Combinação 3 - VM"};
        for (int k = 0; k < 3; ++k)
            geral.GravarTexto(SecaoCombinacoesTravamento, PrefixoChaveTravamento + std::to_string(k + 1),
                              nomes[k]);
    }
    // The entries are set without a check each; the batch's closing result is the one tested.
    if (!geral.TerminarLote()) {
        DefinirErro("Não foi possível gravar o arquivo " + base + ExtGeral);
        return 1;
    }
    return 0;
}
