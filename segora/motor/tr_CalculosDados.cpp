/*
 * Reads the input set of a structural analysis through fonte_ into tables sized by the counts in
 * the header. LerPri comes first: it takes the counts, holds them against the file sizes and
 * allocates the data tables. AlocarEstruturas sizes the remaining tables from those counts and has
 * to run before LerEntrada, which fills them and checks the numbers later used as indices or
 * codes. Distributed loads are only verified there; LerCargasDistribuidas brings them in
 * afterwards, one state at a time, into a single shared list. A false answer ends the sequence,
 * and Falha is the one place that sets Erro and sends the message along with it.
 */
#include "tr_CalculosDados.h"

#include "ExtensoesEntrada.h"
#include "U_TiposBarra.h"

#include <cmath>
#include <cstring>
#include <new>

namespace segora {

// The answer scales every table: NumEquacoes is nn times it and a bar has twice it. Code 4 with 10
// nodes gives 6 per node, 60 equations and 12 values per bar. A code not listed is accepted and
// counts as 3.
int GrausPorNo(int codigo) {
    switch (codigo) {
    case 2:
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
    case 1024:
        return 6;
    default:
        return 3;
    }
}

// Rounds to the nearest multiple of 1/passos, halves away from zero: 1.2346 with 1000 steps goes
// through 1234.6 and 1235 to 1.235. Without positive steps the value passes unchanged, and so does
// an infinity or NaN, for which llround has no defined result.
double TruncarMilimetro(double valor, double passos) {
    if (!(passos > 0) || !std::isfinite(valor)) return valor;
    return static_cast<double>(std::llround(valor * passos)) / passos;
}

namespace {

// A block of 4-byte values from a file's content into a row; the rest of the row stays 0.
template <class T> void CopiarBloco(const std::string& dados, std::size_t& pos, std::vector<T>& linha) {
    // The byte arithmetic below counts 4 bytes per value, so a wider or narrower T would read the
    // wrong places.
    static_assert(sizeof(T) == 4);
    // Whole values still left in the file; 10 remaining bytes give 2. A position already past the
    // end gives 0 instead of wrapping the unsigned subtraction.
    const std::size_t cabe = (dados.size() > pos ? dados.size() - pos : 0) / 4;
    const std::size_t n = std::min(cabe, linha.size());
    if (n) std::memcpy(linha.data(), dados.data() + pos, n * 4);
    // Advances by the full row even when the file ran short, so later rows find nothing. With rows
    // of 3 values and a 20-byte file, the first row gets 3, the second 2, and the third starts at
    // byte 24 and keeps its zeros.
    pos += linha.size() * 4;
}

// Replaces whatever the table held, so allocating again for another structure starts from zeros.
// Zero rows give an empty table.
template <class T> void Criar(Matriz<T>& m, std::size_t linhas, std::size_t colunas) {
    m.assign(linhas, std::vector<T>(colunas, T{}));
}

} // namespace

TCalculosDados::TCalculosDados(FonteEntrada& fonte, Mensageiro mensagem, Consulta terminar)
    : fonte_(fonte), mensagem_(std::move(mensagem)), terminar_(std::move(terminar)) {}

// Returns false so that a caller can stop and explain in one statement. Erro is set even when no
// message receiver was given.
bool TCalculosDados::Falha(const std::string& texto) {
    Erro = true;
    if (mensagem_) mensagem_(texto, MSG_ERRO);
    return false;
}

std::optional<std::string> TCalculosDados::Abrir(std::string_view ext) {
    return fonte_.Ler(ext);
}

bool TCalculosDados::ArquivoAusente(std::string_view ext) {
    return Falha("Arquivo de dados da análise não encontrado: Analise" + std::string(ext));
}

// Callers pass the 0-based record index and the text shows it 1-based: index 0 is reported as
// record 1.
bool TCalculosDados::NumeroInvalido(std::string_view ext, int registro, std::string_view oQue) {
    return Falha("Dados da análise inconsistentes: " + std::string(oQue) + " fora dos limites no registro " +
                 std::to_string(registro + 1) + " de Analise" + std::string(ext));
}

// Walks the header in file order and leaves the tables untouched until each field has been read,
// the limits hold and the files are long enough. The two load count lists become members only at
// the end, after the allocation succeeded.
bool TCalculosDados::LerPri() {
    if (Parar()) return false;
    auto dados = Abrir(ext::Pri);
    if (!dados) return ArquivoAusente(ext::Pri);
    std::string d = std::move(*dados);
    const auto danificado = [&] { return Falha("Cabeçalho dos dados da análise danificado: Analise.pri"); };

    using namespace ArquivosAnalise;
    // The key (field 1) is plain and the field transform does not depend on it.
    if (d.size() < TamanhoCabecalho(0)) return danificado();
    std::size_t pos = LarguraChave;
    // Takes the next field and moves pos past it, so the calls must follow the file's order. A
    // field that would run past the end, or that reads as negative, comes back empty and the
    // header counts as damaged.
    const auto campo = [&](int largura) -> std::optional<long> {
        if (pos + largura > d.size()) return std::nullopt;
        const int v = LerCampoCabecalho(d.data() + pos, largura);
        pos += largura;
        if (v < 0) return std::nullopt;
        return v;
    };
    // The states' count (field 6) at its place in either form; the header's size says which.
    const auto estadosNa = [&](int largura) -> long {
        // Skips the key, the two wide counts (nodes and bars) and the two support counts, whose
        // width depends on the form being tried.
        const std::size_t p = LarguraChave + 2 * LarguraContagemGrande + 2 * static_cast<std::size_t>(largura);
        return p + largura <= d.size() ? LerCampoCabecalho(d.data() + p, largura) : -1;
    };
    const long estadosUsual = estadosNa(LarguraCampo), estadosLargo = estadosNa(LarguraCampoLargo);
    // The usual form wins whenever its own state count explains the exact file size. The wide form
    // is taken only when the usual one fails and its count is within the limit and matches the
    // size. When neither fits, the usual width is used and the field checks decide.
    const bool largo = !(estadosUsual >= 0 && d.size() == TamanhoCabecalho(static_cast<int>(estadosUsual))) &&
                       estadosLargo >= 0 && estadosLargo <= MaxEstadosCarga &&
                       d.size() == TamanhoCabecalhoLargo(static_cast<int>(estadosLargo));
    const int largura = largo ? LarguraCampoLargo : LarguraCampo;
    const auto n = campo(LarguraContagemGrande), b = campo(LarguraContagemGrande), ap = campo(largura),
               el = campo(largura), es = campo(largura), cod = campo(largura), vpb = campo(largura);
    if (!n || !b || !ap || !el || !es || !cod || !vpb) return danificado();
    // Tested while still long, before the casts to int. campo has already refused negatives, so
    // mostly upper limits remain. At least one node is required, while bars, supports, springs and
    // states may be zero. Supports and springs cannot outnumber the nodes.
    if (*n < 1 || *n > MaxContagemGrande || *b > MaxContagemGrande || *ap > *n || *el > *n ||
        *es > MaxEstadosCarga || *vpb < ValoresPropriedade || *vpb > 64)
        return danificado();
    nn = static_cast<int>(*n);
    ne = static_cast<int>(*b);
    nbn = static_cast<int>(*ap);
    nve = static_cast<int>(*el);
    nec = static_cast<int>(*es);
    CodigoEstrutura = static_cast<int>(*cod);
    ValoresPorBarra = static_cast<int>(*vpb);
    ndf = GrausPorNo(CodigoEstrutura);
    GrausBarra = 2 * ndf;
    std::vector<float> concentradas(nec), distribuidas(nec);
    // The file gives the concentrated counts of all states first, then the distributed ones: with
    // two states the order is c1, c2, d1, d2.
    for (auto* v : {&concentradas, &distribuidas}) {
        for (int k = 0; k < nec; ++k) {
            const auto c = campo(largura);
            if (!c) return danificado();
            (*v)[k] = static_cast<float>(*c);
        }
    }
    // Every count is held against the bytes its file holds before anything is sized by it: a
    // damaged header must not make the engine ask for memory the input set cannot fill.
    if (!ConferirTamanhos(concentradas, distribuidas)) return false;
    if (!AlocarDados()) return false;
    NumCargasConcentradas = std::move(concentradas);
    NumCargasDistribuidas = std::move(distribuidas);
    return true;
}

// Sets a minimum only: a longer file passes. A table with no records does not need its file at
// all. Must run after ndf and ValoresPorBarra are set, since they give the record widths.
bool TCalculosDados::ConferirTamanhos(const std::vector<float>& concentradas,
                                      const std::vector<float>& distribuidas) {
    const auto conferir = [&](const std::string& ext, std::size_t registros, int valores) {
        if (registros == 0) return true;
        const auto d = Abrir(ext);
        if (!d) return ArquivoAusente(ext);
        // Divides the size down to whole records instead of multiplying the count up, so a huge
        // count cannot overflow. A 100-byte file of 7-value records holds 25 values, hence 3
        // records.
        if (d->size() / 4 / static_cast<std::size_t>(valores) < registros)
            return Falha("Arquivo de dados da análise incompleto: Analise" + ext);
        return true;
    };
    const auto n = [](int v) { return static_cast<std::size_t>(v); };
    if (!conferir(ext::Nos, n(nn), ValoresNo) ||
        !conferir(ext::Conectividades, n(ne), ValoresConectividade) ||
        !conferir(ext::Elementos, n(ne), ValoresTipo) ||
        !conferir(ext::Propriedades, n(ne), ValoresPorBarra) ||
        !conferir(ext::Apoios, n(nbn), ValoresApoio(ndf)) ||
        !conferir(ext::ApoiosElasticos, n(nve), ValoresApoioElastico(ndf)))
        return false;
    for (int k = 0; k < nec; ++k) {
        // File suffixes count states from 1, while the count vectors are indexed from 0.
        const std::string estado = ArquivosAnalise::NumeroBase36(k + 1);
        if (!conferir(ext::CargasConcentradas + estado, static_cast<std::size_t>(concentradas[k]),
                      ValoresCargaConcentrada) ||
            !conferir(ext::CargasDistribuidas + estado, static_cast<std::size_t>(distribuidas[k]),
                      ValoresCargaDistribuida))
            return false;
    }
    return true;
}

// Tables by equation have one row per node and component and one column per state. With 4 nodes, 3
// bars, 3 components per node and 2 states, Cargas is 12 x 2 and EsforcosBarras 18 x 2. Running
// out of memory becomes a message and a false answer instead of an exception.
bool TCalculosDados::AlocarDados() {
    try {
        NumEquacoes = nn * ndf;
        // Indexed by axis first and node second, the opposite of the node file.
        Criar(Coordenadas, 3, nn);
        AnguloGiro.assign(ne, 0.0);
        Criar(Conectividades, ne, ValoresConectividade);
        TiposBarra.assign(ne, 0.0f);
        Criar(Propriedades, ne, ValoresPorBarra);
        Criar(Apoios, nbn, ValoresApoio(ndf));
        Criar(Cedimentos, nbn, ValoresCedimento(ndf));
        Criar(Cargas, NumEquacoes, nec);
        Criar(Engastamento, NumEquacoes, nec);
        Criar(EsforcosBarras, static_cast<std::size_t>(ne) * GrausBarra, nec);
        Criar(Reacoes, NumEquacoes, nec);
        DeslocamentosCombinacao.assign(NumEquacoes, 0.0f);
        ReacoesCombinacao.assign(NumEquacoes, 0.0f);
        Criar(EnvoltoriaDeslocamentos, 2, NumEquacoes);
        EsforcosCombinacao.assign(static_cast<std::size_t>(ne) * GrausBarra, 0.0f);
        Criar(EnvoltoriaEsforcos, 2, static_cast<std::size_t>(ne) * GrausBarra);
        Criar(MatrizTrelica, GrausBarra, GrausBarra);
    } catch (const std::bad_alloc&) {
        return Falha("Não foi possível alocar memória para os dados da estrutura.");
    }
    return true;
}

void TCalculosDados::MaximoCargasPorEstado() {
    // Starting at 1 keeps room for one load even when no state has any.
    MaxCargasConcentradas = MaxCargasDistribuidas = 1;
    for (int k = 0; k < nec; ++k) {
        MaxCargasConcentradas = std::max(MaxCargasConcentradas, static_cast<int>(NumCargasConcentradas[k]));
        MaxCargasDistribuidas = std::max(MaxCargasDistribuidas, static_cast<int>(NumCargasDistribuidas[k]));
    }
}

// Needs the load counts LerPri stored, because the load tables are sized by the state with the
// most loads.
bool TCalculosDados::AlocarEstruturas() {
    MaximoCargasPorEstado();
    try {
        Criar(ApoiosElasticos, nve, ValoresApoioElastico(ndf));
        Criar(Temperatura, ne, ValoresTemperaturaBarra);
        Criar(RigidezRotacional, ne, ValoresRigidez);
        Descontinuidades.assign(ne, 0);
        // One column per state, with the loads of a state stacked down it; states with fewer loads
        // leave the lower rows at zero.
        Criar(CargasConcentradas, static_cast<std::size_t>(ValoresCargaConcentrada) * MaxCargasConcentradas,
              nec);
        CargasDistribuidas.clear();
        // The list is refilled for each state. Reserving for the largest one brings a memory
        // failure here, where it is caught, and spares reallocation while reading.
        CargasDistribuidas.reserve(static_cast<std::size_t>(MaxCargasDistribuidas));
        for (auto* v : {&QyInicio, &QyFim, &QzInicio, &QzFim})
            v->assign(ne, 0.0f);
        for (auto* m : {&Rotacao, &RotacaoTransposta, &MatrizBarra1, &MatrizBarra2})
            Criar(*m, GrausBarra, GrausBarra);
        for (auto* v : {&VetorBarra1, &VetorBarra2, &VetorBarra3, &VetorBarra4})
            v->assign(GrausBarra, 0.0);
    } catch (const std::bad_alloc&) {
        return Falha("Não foi possível alocar memória para os dados da estrutura.");
    }
    return true;
}

// The row widths of the table set the record layout. A missing file leaves the table as it was,
// which after allocation means zeros, and is not an error here.
void TCalculosDados::LerLinhas(std::string_view extensao, Matriz<float>& tabela) {
    if (auto d = Abrir(extensao)) {
        std::size_t pos = 0;
        for (auto& linha : tabela)
            CopiarBloco(*d, pos, linha);
    }
}

bool TCalculosDados::LerNos() {
    if (Parar()) return false;
    // Steps per unit for the rounding: a limit of 0.001 gives 1000. A limit that is not positive
    // gives 0, which turns rounding off.
    const double passos = Limites.Milimetro > 0 ? 1.0 / Limites.Milimetro : 0.0;
    if (auto d = Abrir(ext::Nos)) {
        std::vector<float> v(static_cast<std::size_t>(nn) * ValoresNo, 0.0f);
        std::size_t pos = 0;
        CopiarBloco(*d, pos, v);
        CoordenadasLidas.assign(3, std::vector<double>(static_cast<std::size_t>(nn), 0.0));
        for (int i = 0; i < nn; ++i)
            for (int c = 0; c < 3; ++c) {
                // The file runs node by node, so axis 1 of node 2 is value 7. The coordinates as
                // read are kept beside the rounded ones, which ComprimentoBarra uses.
                CoordenadasLidas[c][i] = v[i * 3 + c];
                Coordenadas[c][i] = TruncarMilimetro(v[i * 3 + c], passos);
            }
    }
    fonte_.Copiar(ext::Nos, ext::CopiaNos);
    return true;
}

// Node numbers are 1-based, so the zeros left by a short file fail the range too. The test is
// written as a negated acceptance so that NaN, which fails every comparison, is refused as well.
bool TCalculosDados::LerConectividades() {
    if (Parar()) return false;
    LerLinhas(ext::Conectividades, Conectividades);
    // Bars without both ends inside the node table would index past it everywhere after.
    for (int b = 0; b < ne; ++b)
        for (float no : Conectividades[b])
            if (!(no >= 1.0f && no < nn + 1.0f)) return NumeroInvalido(ext::Conectividades, b, "nó");
    return true;
}

bool TCalculosDados::LerTiposElemento() {
    if (Parar()) return false;
    if (auto d = Abrir(ext::Elementos)) {
        std::size_t pos = 0;
        CopiarBloco(*d, pos, TiposBarra);
    }
    // Cleared first so that a second reading does not keep kinds from the previous one.
    PorEsp = TreEsp = TemCabo = Grelha = PilCon = Terca = Tolvek = TrePla = PorPla = MulTip = false;
    for (int b = 0; b < ne; ++b) {
        // Every later step turns the type into an integer: only a whole code in range goes on.
        const float t = TiposBarra[b];
        // NaN fails the range test, and a fractional code such as 2.5 fails the comparison with
        // its truncated value.
        if (!(t >= 0.0f && t <= MaxTipoBarra) || t != std::trunc(t))
            return NumeroInvalido(ext::Elementos, b, "tipo");
        switch (static_cast<int>(t)) {
        case TIPO_PORTICO_ESPACIAL:
            PorEsp = true;
            break;
        case TIPO_TRELICA_ESPACIAL:
        // Rigid diaphragms share the flag of the space truss, so the two together do not make the
        // structure mixed.
        case TIPO_DIAFRAGMA_RIGIDO:
            TreEsp = true;
            break;
        case TIPO_CABO:
            TemCabo = true;
            break;
        case TIPO_GRELHA:
            Grelha = true;
            break;
        case TIPO_ELEMENTO_CONCRETO:
            PilCon = true;
            break;
        case TIPO_TERCA:
            Terca = true;
            break;
        case TIPO_PAVIMENTO:
            Tolvek = true;
            break;
        // A code in range without a case of its own is accepted and raises no flag.
        default:
            break;
        }
    }
    // Adds the flags as 0 or 1: frame and cable bars give 2, so mixed, while several frame bars
    // alone give 1.
    MulTip = (PorEsp + TreEsp + TemCabo + Grelha + PilCon + Terca + Tolvek) > 1;
    return true;
}

// Column 6 supplies the rotation angle and column 1 is the one scaled. A factor of zero or less
// leaves the properties as read.
bool TCalculosDados::LerPropriedades(float fatorModulo) {
    if (Parar()) return false;
    LerLinhas(ext::Propriedades, Propriedades);
    for (int b = 0; b < ne; ++b) {
        AnguloGiro[b] = Propriedades[b][6];
        // Read afresh on every pass, so the factor never accumulates.
        if (fatorModulo > 0) Propriedades[b][1] *= fatorModulo;
    }
    fonte_.Copiar(ext::Propriedades, ext::CopiaPropriedades);
    return true;
}

bool TCalculosDados::LerApoios() {
    if (Parar()) return false;
    LerLinhas(ext::Apoios, Apoios);
    fonte_.Copiar(ext::Apoios, ext::CopiaApoios);
    for (int r = 0; r < nbn; ++r) {
        // Supports number their nodes from 1, unlike the elastic supports, which start at 0. A
        // record left at zero is therefore refused.
        if (!(Apoios[r][0] >= 1.0f && Apoios[r][0] < nn + 1.0f)) return NumeroInvalido(ext::Apoios, r, "nó");
        // The codes are read as integers later on.
        for (std::size_t c = 1; c < Apoios[r].size(); ++c)
            if (!(std::fabs(Apoios[r][c]) <= MaxCodigoApoio)) return NumeroInvalido(ext::Apoios, r, "código");
    }
    return true;
}

// No range is checked here; without the file the rows keep the zeros from the allocation.
bool TCalculosDados::LerCedimentos() {
    if (Parar()) return false;
    LerLinhas(ext::Cedimentos, Cedimentos);
    fonte_.Copiar(ext::Cedimentos, ext::CopiaCedimentos);
    return true;
}

bool TCalculosDados::LerApoiosElasticos() {
    if (Parar()) return false;
    LerLinhas(ext::ApoiosElasticos, ApoiosElasticos);
    fonte_.Copiar(ext::ApoiosElasticos, ext::CopiaApoiosElasticos);
    // Nodes are 0-based in this table, so 0 is the first node and a record of zeros would pass.
    // That is why ConferirTamanhos makes sure beforehand that the file holds every announced
    // record.
    for (int r = 0; r < nve; ++r)
        if (!(ApoiosElasticos[r][0] >= 0.0f && ApoiosElasticos[r][0] < static_cast<float>(nn)))
            return NumeroInvalido(ext::ApoiosElasticos, r, "nó");
    return true;
}

bool TCalculosDados::LerTemperatura() {
    if (Parar()) return false;
    if (auto d = Abrir(ext::Temperatura)) {
        std::vector<float> cab(ValoresCabecalhoTemperatura, 0.0f);
        std::size_t pos = 0;
        // The header and the bar rows share one position: each row is read from where the block
        // before it ended.
        CopiarBloco(*d, pos, cab);
        TemperaturaUniforme = cab[0];
        CoeficienteDilatacao = cab[1];
        TemperaturaAuxiliar = cab[2];
        VariacaoUniforme = cab[3];
        for (auto& linha : Temperatura)
            CopiarBloco(*d, pos, linha);
    }
    fonte_.Copiar(ext::Temperatura, ext::CopiaTemperatura);
    return true;
}

bool TCalculosDados::LerRigidezRotacional() {
    if (Parar()) return false;
    LerLinhas(ext::Rigidez, RigidezRotacional);
    fonte_.Copiar(ext::Rigidez, ext::CopiaRigidez);
    return true;
}

bool TCalculosDados::LerDescontinuidades() {
    if (Parar()) return false;
    // Emptied first, so a missing file means no discontinuities even when the table was filled
    // before.
    std::fill(Descontinuidades.begin(), Descontinuidades.end(), 0);
    if (auto d = Abrir(ext::Descontinuidades)) {
        std::size_t pos = 0;
        CopiarBloco(*d, pos, Descontinuidades);
    }
    fonte_.Copiar(ext::Descontinuidades, ext::CopiaDescontinuidades);
    return true;
}

bool TCalculosDados::LerCargasConcentradas(int estado) {
    if (Parar()) return false;
    // A state outside 1 to nec answers false without a message and without setting Erro.
    if (estado < 1 || estado > nec) return false;
    const int n = static_cast<int>(NumCargasConcentradas[estado - 1]);
    const std::string arquivo = std::string(ext::CargasConcentradas) + ArquivosAnalise::NumeroBase36(estado);
    const auto d = Abrir(arquivo);
    // Requested before the count is looked at, so it also happens for a state without loads.
    fonte_.Copiar(arquivo, std::string(ext::CopiaCargasConcentradas) + std::to_string(estado));
    if (n <= 0) return true;
    // An announced file that is missing or short would leave loads on node 0.
    if (!d) return ArquivoAusente(arquivo);
    if (d->size() < static_cast<std::size_t>(n) * ValoresCargaConcentrada * 4)
        return Falha("Arquivo de dados da análise incompleto: Analise" + arquivo);
    for (int i = 0; i < n; ++i) {
        float r[ValoresCargaConcentrada];
        std::memcpy(r, d->data() + static_cast<std::size_t>(i) * sizeof r, sizeof r);
        if (!(r[0] >= 1.0f && r[0] < nn + 1.0f)) return NumeroInvalido(arquivo, i, "nó");
        // Load i takes the rows from 7i on in its state's column: field 3 of load 2 goes to row
        // 17.
        for (int j = 0; j < ValoresCargaConcentrada; ++j)
            CargasConcentradas[7 * i + j][estado - 1] = r[j];
    }
    return true;
}

// Stops at the first reader that answers false. Distributed loads are only verified, since their
// list holds a single state at a time.
bool TCalculosDados::LerEntrada() {
    if (!LerNos() || !LerConectividades() || !LerTiposElemento() || !LerPropriedades() || !LerApoios() ||
        !LerCedimentos() || !LerApoiosElasticos() || !LerTemperatura() || !LerRigidezRotacional() ||
        !LerDescontinuidades())
        return false;
    for (int k = 1; k <= nec; ++k)
        if (!LerCargasConcentradas(k)) return false;
    return VerificarCargasDistribuidas();
}

bool TCalculosDados::VerificarCargasDistribuidas() {
    // Read state by state later on; a missing one must stop the run before anything is solved.
    for (int k = 1; k <= nec; ++k) {
        if (Parar()) return false;
        // A state that announces no distributed loads needs no file.
        if (NumCargasDistribuidas[k - 1] < 1.0f) continue;
        const std::string arquivo = std::string(ext::CargasDistribuidas) + ArquivosAnalise::NumeroBase36(k);
        const auto d = Abrir(arquivo);
        if (!d) return ArquivoAusente(arquivo);
        if (d->size() < static_cast<std::size_t>(NumCargasDistribuidas[k - 1]) * ValoresCargaDistribuida * 4)
            return Falha("Arquivo de dados da análise incompleto: Analise" + arquivo);
    }
    return true;
}

bool TCalculosDados::LerCargasDistribuidas(int estado) {
    // Emptied before any check, so a failure to open the file cannot leave the previous state's
    // loads in use.
    CargasDistribuidas.clear();
    if (estado < 1 || estado > nec) return false;
    if (static_cast<std::size_t>(estado) > NumCargasDistribuidas.size()) return true; // no counts read
    const int n = static_cast<int>(NumCargasDistribuidas[estado - 1]);
    if (n <= 0) return true;
    const std::string arquivo = std::string(ext::CargasDistribuidas) + ArquivosAnalise::NumeroBase36(estado);
    const auto d = Abrir(arquivo);
    // Another state's loads must never stand in for a missing file.
    if (!d) return ArquivoAusente(arquivo);
    if (d->size() < static_cast<std::size_t>(n) * ValoresCargaDistribuida * 4)
        return Falha("Arquivo de dados da análise incompleto: Analise" + arquivo);
    for (int i = 0; i < n; ++i) {
        ArquivosAnalise::S_RegistroCD r;
        // The size check counts ValoresCargaDistribuida values of 4 bytes while this steps by the
        // struct, so the two sizes must stay equal if a field is added.
        std::memcpy(&r, d->data() + static_cast<std::size_t>(i) * sizeof r, sizeof r);
        if (!(r.Barra >= 1.0f && r.Barra < ne + 1.0f)) return NumeroInvalido(arquivo, i, "barra");
        S_CargaDistribuida c;
        c.Barra = r.Barra;
        // Codes outside any meaning are never cast: they read as no axis and no shape.
        const int eixo = std::fabs(r.CodigoEixo) <= 1000.0f ? static_cast<int>(r.CodigoEixo) : 0;
        // The fallback is -1 because 0 is a real shape, the torsion moment; -1 ends as type 0. NaN
        // fails the comparison and takes the fallback too.
        const int forma = std::fabs(r.CodigoTipo) <= 1000.0f ? static_cast<int>(r.CodigoTipo) : -1;
        c.Tipo = static_cast<float>(TipoCargaDistribuida(forma, eixo));
        c.Eixo = static_cast<float>(eixo);
        c.QInicial = r.Qi;
        c.QFinal = r.Qf;
        c.Estado = r.Estado;
        CargasDistribuidas.push_back(c);
    }
    // Reached only when each record was accepted.
    fonte_.Copiar(arquivo, std::string(ext::CopiaCargasDistribuidas) + std::to_string(estado));
    return true;
}

// Types 3 and 6 come out only for the local axes 2 and 3; shapes 4 to 6 are the varying ones.
// Shape 5 gives 6 on axis 2 and stays 5 on axis 1, while shape 6 on axis 1 becomes 4. Shape 0 is
// settled before the axis is looked at, so it is 7 on any axis.
int TipoCargaDistribuida(int forma, int eixo) {
    if (forma == 0) return 7; // torsion moment
    if (forma < 1 || forma > 6) return 0;
    const bool local = eixo == 2 || eixo == 3;
    const bool variavel = forma > 3;
    if (local) return variavel ? 6 : 3;
    // A global direction with a local shape (not offered by the editor) keeps its distribution.
    if (forma == 3) return 1;
    if (forma == 6) return 4;
    return forma;
}

// A negative or NaN argument yields 0 and raises a flag without a message, so the caller carries
// on and the flag has to be consulted later. During second order only the results are marked as
// discarded; otherwise the run is in error.
double TCalculosDados::Raiz(double v) const {
    if (v >= 0.0) return std::sqrt(v);
    (EmSegundaOrdem ? ResultadosDescartados : Erro) = true;
    return 0.0;
}

// A sum of squares cannot be negative, so Raiz flags a problem here only for NaN, as from a
// coordinate that was not finite. Coincident nodes give length 0 with no flag.
double TCalculosDados::ComprimentoBarra(int barra) const {
    const int a = NoBarra(barra, 0), b = NoBarra(barra, 1);
    double s = 0;
    for (int c = 0; c < 3; ++c) {
        const double d = Coordenadas[c][b] - Coordenadas[c][a];
        s += d * d;
    }
    return Raiz(s);
}

// Empty when the node has neither a support nor a spring, otherwise ndf flags, so callers must
// check the size before indexing. Only the first record of each table for the node counts.
std::vector<bool> TCalculosDados::GrausApoiados(int no) const {
    std::vector<bool> graus;
    for (const auto& apoio : Apoios)
        if (static_cast<int>(apoio[0]) - 1 == no) {
            // A component is held from code 1 upwards; zero and negative codes leave it free here.
            graus.assign(ndf, false);
            for (int c = 0; c < ndf; ++c)
                graus[c] = apoio[1 + c] >= 1.0f;
            break;
        }
    for (const auto& mola : ApoiosElasticos)
        if (static_cast<int>(mola[0]) == no) {
            // Keeps the flags a support has already set and creates free ones when there was none.
            // Support codes 1, 1, 0 with spring values 0, 0, 50 end with all three components
            // held.
            graus.resize(ndf, false);
            for (int c = 0; c < ndf; ++c)
                graus[c] = graus[c] || mola[1 + c] > 0.0f;
            break;
        }
    return graus;
}

} // namespace segora
