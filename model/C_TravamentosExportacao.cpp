// Exchange with the composite-beam program: the installed test, the list file and one data
// file per beam written before its run, its results read back, and the copy of one beam's
// design data onto another.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Arquivos.h"
#include "ArquivosVigaMista.h"
#include "C_Modelo.h"
#include "C_Travamentos.h"
#include "Ini.h"
#include "Sistema.h"
#include "U_unidades.h"

using namespace ArquivosVigaMista;

namespace {

constexpr const char* ChaveRegistro = "\\Software\\Brenhal\\QuelmarAC";
constexpr const char* ValorPasta = "Diretorio";
constexpr const char* SemValor = "\x01"; // no folder can be named so

// Yields the SemValor marker when the registry has no such value, so callers can tell a missing
// entry from one that is present but empty.
std::string PastaRegistro() {
    return plat::LerRegistro(ChaveRegistro, ValorPasta, SemValor);
}

// The work folder's "WorkSpace" folder, created when missing; "" without a work folder.
std::string PastaTroca() {
    const std::string pasta = plat::PastaTrabalho();
    if (pasta.empty()) return {};
    // The closing slash lets callers append a bare file name to the returned path.
    const std::string troca = plat::JuntarCaminho(pasta, "WorkSpace/");
    plat::CriarPastas(troca);
    return troca;
}

double ModeloPara(double valor, const char* unidade) {
    return static_cast<double>(
        ConverterUnidades("", UnidadeParaTexto(UnidadeComprimentoAtual), "", unidade, valor));
}

bool GravarBytes(const std::string& nome, const std::vector<std::uint8_t>& bytes) {
    return plat::GravarArquivoInteiro(
        nome, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// On a failed read the vector keeps its old content; on success the file's bytes replace it whole.
bool LerBytes(const std::string& nome, std::vector<std::uint8_t>& bytes) {
    std::string conteudo;
    if (!plat::LerArquivoInteiro(nome, conteudo)) return false;
    bytes.assign(conteudo.begin(), conteudo.end());
    return true;
}

float Real(plat::ArquivoIni& ini, const char* secao, const char* chave, double padrao) {
    return static_cast<float>(ini.LerReal(secao, chave, padrao));
}

// A beam's data file with a line the reader cannot take: its keys would read as defaults and,
// written back, the file would lose that line. The message names the file when it lies where
// the user keeps it (beside the project), not a copy in the work folder.
std::string DadosDanificados(plat::ArquivoIni& dados, std::int32_t id, bool nomearArquivo = true) {
    // An empty result means the file can be used. Otherwise the text ends without punctuation,
    // because each caller appends what it gave up doing.
    const std::string defeito = dados.Defeito();
    if (defeito.empty()) return {};
    return "O arquivo " + (nomearArquivo ? dados.Caminho() + " " : std::string()) + "da viga mista " +
           std::to_string(id) + " " + defeito;
}

} // namespace

// Answers 1 only when the registry entry, the executable and a readable, recent enough version are
// all found; the first one missing gives 0.
int CTravamentos::ProgramaVigaMistaInstalado() const {
    const std::string pasta = PastaRegistro();
    if (pasta == SemValor) return 0;
    const std::string programa = plat::ResolverPrograma("quelmarAC.exe", pasta);
    if (programa.empty() || !plat::ArquivoExiste(programa)) return 0;
    const plat::VersaoArquivo v = plat::LerVersaoArquivo(programa);
    if (v.Maior == 0 && v.Menor == 0 && v.Revisao == 0 && v.Compilacao == 0) return 0;
    // The program's own message asks for 2009 or later: older versions do not run as a plug-in.
    return v.Maior >= 2009 ? 1 : 0;
}

// Without a registry entry the answer is the text "0", not an empty string. Folder and file name
// are joined as they stand, so the stored folder has to end with its separator.
std::string CTravamentos::CaminhoBibliotecaVigaMista() const {
    const std::string pasta = PastaRegistro();
    return pasta == SemValor ? std::string("0") : pasta + "quelmarACd.dll";
}

// Each beam's file is rebuilt from the bytes kept in memory, completed with the model's current
// values and entered in the list. LerVigasMistas later finds the beam by the position j stored
// there, so VigasMistas must keep its order between the two calls. A beam that fails is left out
// and the others go on.
bool CTravamentos::GravarVigasMistas(std::string_view projeto) {
    if (!Geometria) return false;
    // The data files go beside the project: without a project there is no place for them.
    if (projeto.empty()) {
        Mensagem("Salve o projeto antes de dimensionar as vigas mistas.");
        return false;
    }
    const std::string troca = PastaTroca();
    if (troca.empty()) return false;
    const std::string nomeLista = troca + ArquivoLista;
    // Entries of an earlier, longer list would otherwise remain beside the new ones.
    plat::ApagarArquivo(nomeLista);
    plat::ArquivoIni lista(nomeLista);
    lista.IniciarLote();
    const std::string extensao = plat::ExtrairExtensao(projeto);
    // The project path less its extension starts every data file's name, which places the files in
    // the project's folder.
    const std::string base(projeto.substr(0, projeto.size() - extensao.size()));
    int i = 0;
    ListaBarras barras;
    const auto& vigas = Geometria->Barras.VigasMistas;
    for (int j = 0; j < static_cast<int>(vigas.size()); ++j) {
        CVM& viga = *vigas[j];
        S_DadosVigaMista& d = *viga.Dados;
        BarrasVigaMista(d.Id, true, barras);
        // A beam that no bar belongs to gets neither file nor list entry.
        if (barras.empty()) continue;
        const std::string nome = base + SufixoDados + std::to_string(d.Id) + ExtensaoDados;
        // The bytes in memory are the source, not what an earlier run left on disk. When they are
        // empty the file starts without keys, and the reads below fall back on their defaults.
        plat::ApagarArquivo(nome);
        if (!viga.Arquivo.empty() && !GravarBytes(nome, viga.Arquivo)) {
            Mensagem("Não foi possível gravar o arquivo " + nome + ".");
            continue;
        }
        plat::ArquivoIni dados(nome);
        if (const std::string defeito = DadosDanificados(dados, d.Id); !defeito.empty()) {
            Mensagem(defeito + ": a viga não foi enviada ao dimensionamento.");
            continue;
        }
        dados.IniciarLote();
        // Only a spacing that is missing or practically zero is worked out from the model; one
        // already in the file is kept. With neighbours on both sides it is the mean: 300 and 200
        // cm give 250 cm, written as 2.5 m. With one neighbour it is that whole distance, and with
        // none it is 0.
        if (dados.LerReal(SecaoValores, ChaveEspacamento, 0) < 0.001) {
            double l1 = 0, l2 = 0;
            DistanciasVigasVizinhas(barras, l1, l2);
            const bool sem1 = IguaisDouble(l1, 0), sem2 = IguaisDouble(l2, 0);
            double espacamento = sem1 && sem2 ? 0.0 : !sem1 && !sem2 ? (l1 + l2) * 0.5 : sem1 ? l2 : l1;
            espacamento = ModeloPara(espacamento, "m");
            // The flag is 1 only when both sides have a neighbour. It is written together with a
            // computed spacing, so a kept spacing also keeps its flag.
            dados.GravarInteiro(SecaoRb, ChaveInterna, !sem1 && !sem2 ? 1 : 0);
            dados.GravarTexto(SecaoValores, ChaveEspacamento, FormatarNumero(static_cast<float>(espacamento), "0.##"));
            if (dados.LerReal(SecaoValores, ChaveEdit4, 0) < 0.001) dados.GravarTexto(SecaoValores, ChaveEdit4, "0");
        }
        // The writes below take their values from d, so this call has to come before them.
        CalcularEsforcosVigaMista(d.Id, -1);
        // The ratio goes out as a percentage without its sign: -0.35 is written as 35.
        dados.GravarReal(SecaoVar, ChaveRazaoMomentos, std::fabs(d.RazaoMomentos * 100.0f));
        dados.GravarReal(SecaoVar, ChaveFlecha, std::fabs(d.Flecha3));
        dados.GravarInteiro(SecaoBwVar, ChaveUniVer, 0);
        // Force units are numbered from 256 in the model and from 0 in the file, so kgf, 256,
        // becomes 0.
        dados.GravarInteiro(SecaoVar, ChaveUnidadeForca, UnidadeForcaAtual - 256);
        // The length units run in the opposite order in the file: 0 becomes 2, cm stays 1 and 2
        // becomes 0.
        dados.GravarInteiro(SecaoVar, ChaveUnidadeComprimento, 2 - UnidadeComprimentoAtual);
        // The default of -1 stands for a missing key, so a type already stored is not overwritten.
        if (dados.LerInteiro(SecaoIdent, ChaveTipo, -1) < 0) dados.GravarInteiro(SecaoIdent, ChaveTipo, TipoVigaMista);
        dados.GravarReal(SecaoValores, ChaveVao, d.Vao);
        dados.GravarReal(SecaoValores, ChaveMsd, d.MySd);
        dados.GravarReal(SecaoValores, ChaveVsd, d.VzSd);
        dados.GravarReal(SecaoValores, ChaveMsd1, d.MySd1);
        dados.GravarReal(SecaoValores, ChaveVsd1, d.VzSd1);
        dados.GravarInteiro(SecaoVM, ChaveId, d.Id);
        if (!dados.TerminarLote()) {
            Mensagem("Não foi possível gravar o arquivo " + nome + ".");
            continue;
        }
        // Counted only once the data file is saved, so list numbers have no gaps even when beams
        // are skipped. If the second of three beams has no bars, entry 1 holds position 0, entry 2
        // holds position 2 and the count is 2.
        ++i;
        lista.GravarTexto(SecaoLista, std::to_string(i), nome);
        lista.GravarInteiro(SecaoLista, std::to_string(i) + SufixoId, j);
    }
    lista.GravarInteiro(SecaoContagem, ChaveContagem, i);
    lista.GravarInteiro(SecaoModo, ChaveModo, 1);
    if (!lista.TerminarLote()) {
        Mensagem("Não foi possível gravar o arquivo " + nomeLista + ".");
        return false;
    }
    // With no beam sent the list is still saved, with a count of 0, but the caller is told there
    // is nothing to run.
    return i > 0;
}

// Follows the list written by GravarVigasMistas, takes each analysed beam's results into its
// record and then spreads them over the model bars that form the beam. An entry that cannot be
// used is skipped without stopping the rest.
void CTravamentos::LerVigasMistas() {
    if (!Geometria) return;
    const std::string troca = PastaTroca();
    if (troca.empty()) return;
    plat::ArquivoIni lista(troca + ArquivoLista);
    if (const std::string defeito = lista.Defeito(); !defeito.empty()) {
        Mensagem("O arquivo " + lista.Caminho() + " " + defeito + ": os resultados das vigas mistas não foram lidos.");
        return;
    }
    const int n = lista.LerInteiro(SecaoContagem, ChaveContagem, 0);
    auto& vigas = Geometria->Barras.VigasMistas;
    for (int i = 1; i <= n; ++i) {
        const int j = lista.LerInteiro(SecaoLista, std::to_string(i) + SufixoId, 0);
        // The list may be older than the model, so a position outside the present beams is passed
        // over.
        if (j < 0 || j >= static_cast<int>(vigas.size())) continue;
        const std::string nome = lista.LerTexto(SecaoLista, std::to_string(i));
        if (nome.empty() || !plat::ArquivoExiste(nome)) continue;
        CVM& viga = *vigas[j];
        S_DadosVigaMista& d = *viga.Dados;
        plat::ArquivoIni dados(nome);
        // Results read in part would be neither the program's nor the ones the beam had.
        if (const std::string defeito = DadosDanificados(dados, d.Id); !defeito.empty()) {
            Mensagem(defeito + ": os resultados dela não foram lidos.");
            continue;
        }
        d.Analisado = dados.LerReal(SecaoResultados, ChaveAnalisado, 0) != 0 ? 1 : 0;
        // Without an analysis only the flag changes; the record's other results and the stored
        // file stay as they were.
        if (!d.Analisado) continue;
        // The whole file is kept, so the next export starts from what the program left in it.
        LerBytes(nome, viga.Arquivo);
        CopiarCampoTexto(d.perfil, dados.LerTexto(SecaoResultados, ChavePerfil).c_str());
        CopiarCampoTexto(d.conector, dados.LerTexto(SecaoResultados, ChaveConector).c_str());
        d.itra = Real(dados, SecaoResultados, "itra", 0);
        d.itrd = Real(dados, SecaoResultados, "itrd", 0);
        // Ix, Iy and AreaPerfil fall back on 1.0 instead of 0. The last two become the bars' Iz
        // and Area, which a missing key therefore does not turn into zero.
        d.Ix = Real(dados, SecaoResultados, "Ix", 1.0);
        d.Iy = Real(dados, SecaoResultados, "Iy", 1.0);
        d.pesoT = Real(dados, SecaoResultados, "pesoT", 0);
        d.pesoC = Real(dados, SecaoResultados, "pesoC", 0);
        d.iconec = Real(dados, SecaoResultados, "iconec", 0);
        d.nconec = Real(dados, SecaoResultados, "nconec", 0);
        d.mrd = Real(dados, SecaoResultados, "mrd", 0);
        d.vrd = Real(dados, SecaoResultados, "vrd", 0);
        d.AreaPerfil = Real(dados, SecaoResultados, "AreaPerfil", 1.0);
        d.ValorEdit18 = TextoParaFloat(dados.LerTexto(SecaoValores, ChaveEdit18, "0"));
        d.ValorEdit22 = TextoParaFloat(dados.LerTexto(SecaoValores, ChaveEdit22, "0"));
        CopiarCampoTexto(d.Aco, dados.LerTexto(SecaoAco, ChaveAco, "0").c_str());

        // The steel profile's own torsion constant, from the profiles library.
        S_DadosDimensionamento registro = DadosDimensionamentoPadrao();
        // The profile name has to be in the record before the operation runs, since the operation
        // is what supplies registro.Ix.
        CopiarCampoTexto(registro.Perfil, d.perfil);
        Operacao.Executar(0, OP_DIMENSIONAR_REGISTRO, &registro);
        const std::string comprimento4 = UnidadeParaTexto(UnidadeComprimentoAtual) + "4";
        // The library value is in cm4 and the bars use the model's length unit to the fourth
        // power: 12 cm4 is 120000 mm4 in a model in mm.
        const float ix = static_cast<float>(ConverterUnidades("", "cm4", "", comprimento4, registro.Ix));
        // A beam without span has no weight per length: it is never divided by 0.
        if (d.Vao <= 0.0f)
            Mensagem("Viga mista " + std::to_string(d.Id) + ": vão nulo, peso por metro não calculado.");
        for (CEntidade* e : Geometria->Barras) {
            auto* b = static_cast<CLinha*>(e);
            if (b->IdVigaMista != d.Id) continue;
            S_DadosDimensionamento& r = *b->Dimensionamento;
            r.Ix = ix;
            // The names shift here: the bar's Iy receives itrd and its Iz receives the record's
            // Iy.
            r.Iy = d.itrd;
            r.Iz = d.Iy;
            r.Area = d.AreaPerfil;
            CopiarCampoTexto(r.Perfil, d.perfil);
            CopiarCampoTexto(r.Aco, d.Aco);
            // A total of 500 less 20 over a span of 8 gives 60 per unit length. With a zero span
            // the bar keeps its earlier weight.
            if (d.Vao > 0.0f) r.PesoLinear = (d.pesoT - d.pesoC) / d.Vao;
            r.ValorAco1 = d.ValorEdit18;
            r.ValorAco2 = d.ValorEdit22;
        }
        // Comes after the loop, when the beam's bars already hold the new properties.
        CalcularFlechasVigaMista(d.Id, -1);
    }
}

// The segment is start x, start y, end x, end y. It turns about its start, so only the end is
// written back; the angle is in radians.
void CTravamentos::GirarSegmento(double s[4], double angulo) {
    const S_VetorRotacionado2D r = RotacionarVetor2D(s[0], s[1], s[2], s[3], angulo, 1e-9);
    s[2] = r.FimX;
    s[3] = r.FimY;
}

// Casts two opposite rays in plan from the beam's midpoint, square to its axis, and keeps the
// nearest crossing bar on each side. A result of 0 means that side has no neighbour.
void CTravamentos::DistanciasVigasVizinhas(const ListaBarras& barras, double& lado1, double& lado2) const {
    lado1 = lado2 = 0.0;
    if (!Geometria) return;
    // Counts the bar ends that meet at a node. In a chain A-B, B-C the nodes A and C count 1 and B
    // counts 2, so a count of 1 marks an end of the beam.
    auto contagem = [&barras](const CPonto* no) {
        int n = 0;
        for (const CLinha* b : barras)
            n += (b->NoInicial == no) + (b->NoFinal == no);
        return n;
    };
    const CPonto* a = nullptr;
    const CPonto* b = nullptr;
    for (const CLinha* barra : barras)
        for (const CPonto* no : {barra->NoInicial, barra->NoFinal})
            if (no && contagem(no) == 1) {
                if (!a)
                    a = no;
                else if (!b && no != a)
                    b = no;
            }
    // A closed chain, or one with fewer than two free ends, has no midpoint to measure from, and
    // both distances stay 0.
    if (!a || !b) return;
    const double mx = (a->X + b->X) * 0.5, my = (a->Y + b->Y) * 0.5, mz = (a->Z + b->Z) * 0.5;
    // Each ray is 100 times as long as the beam in plan, so a 6 m beam looks 600 m to each side.
    const double d = 100.0 * std::hypot(b->X - a->X, b->Y - a->Y);
    const double teta = AnguloDirecao2D(a->X, a->Y, b->X, b->Y);
    double raios[2][4] = {{mx, my, mx + d, my}, {mx, my, mx + d, my}};
    GirarSegmento(raios[0], teta + std::numbers::pi / 2);
    GirarSegmento(raios[1], teta - std::numbers::pi / 2);
    // Heights may differ by up to 5 cm, expressed in the model's unit.
    const double tol = ConverterUnidades("", "cm", "", UnidadeParaTexto(UnidadeComprimentoAtual), 5.0);
    double* resultado[2] = {&lado1, &lado2};
    for (CEntidade* e : Geometria->Barras) {
        const auto* o = static_cast<const CLinha*>(e);
        if ((o->Tipo != 4 && o->Tipo != 8) || !o->NoInicial || !o->NoFinal) continue;
        // The beam's own bars pass through or near the rays' origin and would be taken as its
        // nearest neighbours.
        if (std::find(barras.begin(), barras.end(), o) != barras.end()) continue;
        const CPonto* p = o->NoInicial;
        const CPonto* q = o->NoFinal;
        // Keeps only bars that are level and at the beam's height, which leaves out other floors
        // and sloping members.
        if (std::fabs(p->Z - q->Z) > tol || std::fabs(p->Z - mz) > tol || std::fabs(q->Z - mz) > tol) continue;
        // A bar running along the ray does not lie beside the beam. The rays are opposite, so
        // testing one direction serves both.
        if (DirecoesColineares(raios[0][0], raios[0][1], raios[0][2], raios[0][3], p->X, p->Y, q->X, q->Y, 15.0))
            continue;
        for (int k = 0; k < 2; ++k) {
            double x = 0, y = 0;
            if (!IntersecaoSegmentos2DPonto(raios[k][0], raios[k][1], raios[k][2], raios[k][3], p->X, p->Y, q->X, q->Y,
                                            x, y))
                continue;
            const double distancia = std::hypot(x - mx, y - my);
            // Zero means nothing found yet, so the first hit is taken and later ones only when
            // closer: 400 and then 250 leaves 250.
            if (*resultado[k] == 0.0 || distancia < *resultado[k]) *resultado[k] = distancia;
        }
    }
}

// The INI reader works on a path, so the stored bytes are first put in a file of the work folder.
// A failure on the way there answers false, the same as a beam not marked as shored.
bool CTravamentos::VigaMistaEscorada(const CVM& viga) const {
    const std::string troca = PastaTroca();
    if (troca.empty()) return false;
    const std::string nome = troca + ArquivoEscoramento;
    plat::ApagarArquivo(nome);
    if (!GravarBytes(nome, viga.Arquivo)) return false;
    plat::ArquivoIni ini(nome);
    return ini.LerBool(SecaoRb, ChaveEscorada, false);
}

// Passes origem's design to destino through one scratch file, used first to read the target's own
// values and then to merge them into the source's data. destino is changed only after every step
// that can fail, so a false return leaves it as it was. When origem has no file, or there is no
// work folder, only the text fields are copied and destino keeps its file.
bool CTravamentos::CopiarDadosVigaMista(const CVM& origem, CVM& destino) {
    const std::string troca = origem.Arquivo.empty() ? std::string() : PastaTroca();
    // The target keeps its own span, spacing and the two keys after it.
    const char* chaves[4] = {ChaveVao, ChaveEspacamento, ChaveEdit4, ChaveEdit5};
    std::string proprios[4];
    std::vector<std::uint8_t> arquivo;
    if (!troca.empty()) {
        const std::string nome = troca + ArquivoCopia;
        if (!GravarBytes(nome, destino.Arquivo)) return false;
        {
            plat::ArquivoIni ini(nome);
            // Defaults in place of the target's own values would be copied as if they were its.
            if (const std::string defeito = DadosDanificados(ini, destino.Dados->Id, false); !defeito.empty()) {
                Mensagem(defeito + ": o dimensionamento não foi copiado para ela.");
                return false;
            }
            // These have to be read before the same scratch file is overwritten with the source's
            // bytes. A key the target lacks is taken as "1".
            for (int k = 0; k < 4; ++k)
                proprios[k] = ini.LerTexto(SecaoValores, chaves[k], "1");
        }
        if (!GravarBytes(nome, origem.Arquivo)) return false;
        {
            plat::ArquivoIni ini(nome);
            if (const std::string defeito = DadosDanificados(ini, origem.Dados->Id, false); !defeito.empty()) {
                Mensagem(defeito + ": o dimensionamento dela não foi copiado.");
                return false;
            }
            ini.IniciarLote();
            for (int k = 0; k < 4; ++k)
                ini.GravarTexto(SecaoValores, chaves[k], proprios[k]);
            if (!ini.TerminarLote()) return false;
        }
        // Read back only after the batch has ended, so the bytes include the target's four values.
        if (!LerBytes(nome, arquivo)) return false;
    }
    S_DadosVigaMista& d = *destino.Dados;
    std::memcpy(d.perfil, origem.Dados->perfil, sizeof d.perfil);
    std::memcpy(d.conector, origem.Dados->conector, sizeof d.conector);
    std::memcpy(d.Aco, origem.Dados->Aco, sizeof d.Aco);
    // The results on record belong to the earlier design, so the target counts as not analysed
    // until it is run again.
    d.Analisado = 0;
    if (!troca.empty()) destino.Arquivo = std::move(arquivo);
    return true;
}
